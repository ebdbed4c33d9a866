// Frames as tests write them.
#pragma once

#include "frame.h"

#include <cstdint>
#include <initializer_list>

namespace program_tests {

// A standard data frame.
lorvex::Frame data_frame(std::uint32_t id, std::initializer_list<std::uint8_t> data);

// Any frame: standard or extended, data or remote; `length` is the data's size unless given
// (a remote frame carries only its length).
lorvex::Frame any_frame(std::uint32_t id, bool extended, bool remote, std::initializer_list<std::uint8_t> data,
                        int length = -1);

}  // namespace program_tests
