// LORVEX_BUS=slcan:DEVICE[@BITRATE]: an slcan adapter on a serial device, a pty, or TCP.
//
// Loading the driver opens the line and sets the adapter up: close its channel (C), then set
// the bitrate (S0 to S8); an adapter that answers neither within a second fails the load.
// Opening the bus opens the channel (O), closing it closes it (C). Sent frames are not held
// back for the adapter's z/Z acknowledgement, which some adapters never give.
//
// An adapter that goes away (the device fails, the connection ends) is reported once; sends
// then fail, and the frames received before are still delivered.
#pragma once

#include "back_end.h"

#include <chrono>
#include <memory>

namespace lorvex {

// How long the adapter has to answer a command.
inline constexpr std::chrono::milliseconds slcan_answer_limit{1000};

std::unique_ptr<BackEnd> make_slcan_back_end(BackEndContext context);

}  // namespace lorvex
