// The test back end (LORVEX_BUS=test), built only into the library's test variant: a test
// makes opening steps fail, injects received frames and reads what was sent and called.
#pragma once

#include "../src/frame.h"

#include <chrono>
#include <vector>

namespace lorvex::test_bus {

struct Faults {
    bool driver_load_fails = false;   // CreateFileA on the driver fails
    bool open_fails = false;          // CAN_Open returns non-zero
    bool registration_fails = false;  // CAN_SetWMes returns -1
};

struct SentFrame {
    Frame frame;
    std::chrono::microseconds at;     // layer clock when CAN_SendMessage was called
};

// How often each entry point reached the library since the last reset.
struct Calls {
    int driver_loads = 0;       // driver opens attempted (CreateFileA on the device)
    int driver_releases = 0;    // CloseHandle on a loaded driver
    int opens = 0;              // CAN_Open
    int registrations = 0;      // CAN_SetWMes
    int sends = 0;              // CAN_SendMessage, whether or not the bus was open
    int fetches = 0;            // CAN_GetMessage
    int closes = 0;             // CAN_Close
};

// Forgets everything (frames waiting, frames sent, calls, registration) and sets the faults.
void reset(Faults faults = {});
// A frame received from the bus now: queued and announced to the registered window.
void inject(const Frame &frame);
// Frames that went out since the reset, in order.
std::vector<SentFrame> sent();
Calls calls();

}  // namespace lorvex::test_bus
