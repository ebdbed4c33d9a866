// A one-dialog program that uses the five functions and the driver the way the programs do:
// it loads the driver, opens the bus and registers its dialog as it starts, fetches one
// record for each notification, and has a button that asks the module for an acquisition
// and one that closes the bus and releases the driver.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <vector>

namespace probe_program {

enum Control {
    DIALOG = 100,
    ASK = 10,       // sends the acquisition request
    RELEASE = 11,   // CAN_Close, then CloseHandle on the driver
};
constexpr UINT NOTIFY = WM_USER + 1;

using Record = std::array<unsigned char, 13>;

// What the program saw since it started. On the real clock a test reads `notifications` while
// the program runs; the fetch it counts is written down before it is counted.
struct Seen {
    bool driver_loaded = false;
    int open_result = -99;
    int reception = -99;
    std::atomic<int> notifications = 0;
    std::vector<int> fetch_results;
    std::vector<Record> fetched;   // records of the fetches that succeeded

    void forget();
};
extern Seen seen;

int WINAPI entry(HINSTANCE instance, HINSTANCE, LPSTR, int);

}  // namespace probe_program
