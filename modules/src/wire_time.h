// How long a classic CAN frame occupies the bus.
#pragma once

#include "frame.h"

#include <chrono>

namespace modules {

inline constexpr int default_bitrate = 500'000;   // bit/s

// Bits from the start-of-frame bit to the end of the 3-bit intermission that must pass before
// the next frame may start, with the stuff bits at their worst case (one after every four
// bits of the stuffed fields, which is what a bus must be sized for). A remote frame carries
// no data bytes; a length code above 8 carries 8.
int frame_bits(const lorvex::Frame &frame);

// frame_bits at `bitrate` bit/s (above 0), rounded up to whole microseconds.
std::chrono::microseconds wire_time(const lorvex::Frame &frame, int bitrate = default_bitrate);

}  // namespace modules
