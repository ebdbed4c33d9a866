// Frames as lines of a candump log, the text format that canplayer and most CAN tools read:
//
//   (1700000000.000250) tx 01F#0141                 sent by the program
//   (1700000000.000520) rx 1AF#3303000000000000     received by the program
//   (1700000000.001000) tx 12F#R2                   remote frame, length 2
//   (1700000000.001000) rx 1ABCDEF0#11              extended identifier: 8 digits
//
// The direction is the interface name, "tx" or "rx", so that every reader of the format
// accepts the log and a player can send either side alone.
#pragma once

#include "frame.h"

#include <chrono>
#include <string>
#include <string_view>

namespace lorvex {

inline constexpr std::string_view sent_interface = "tx";
inline constexpr std::string_view received_interface = "rx";

// "01F#0141": the identifier in 3 hex digits (8 when extended), '#', the data as hex pairs,
// or R and the length (when not 0) for a remote frame. A length code above 8 shows the eight
// data bytes, then '_' and the code.
std::string candump_frame(const Frame &frame);

// One log line with its newline; `wall_time` is the time since the Unix epoch.
std::string candump_line(std::chrono::microseconds wall_time, std::string_view interface,
                         const Frame &frame);

}  // namespace lorvex
