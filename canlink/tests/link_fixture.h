// A one-dialog program that opens a BusLink under a chosen policy, as the four programs do,
// and lets a test press buttons that send with and without the pause.
#pragma once

#include "bus_link.h"

namespace link_fixture {

enum Control {
    DIALOG = 100,
    SEND_PAUSED = 10,     // sends two output bytes, each with the pause
    SEND_UNPAUSED = 11,   // sends two output bytes without
    RELEASE_TWICE = 12,   // releases the driver and closes the bus, twice over
};

// Set before the program starts.
extern OpeningPolicy policy;
// What open_link answered.
extern BOOL opened;

int WINAPI entry(HINSTANCE instance, HINSTANCE, LPSTR, int);

}  // namespace link_fixture
