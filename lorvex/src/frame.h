// One classic CAN frame as it travels on the bus.
#pragma once

#include <array>
#include <cstdint>

namespace lorvex {

struct Frame {
    std::uint32_t id = 0;        // 11 bits, or 29 when extended
    bool extended = false;
    bool rtr = false;
    std::uint8_t length = 0;     // 0 to 8
    std::array<std::uint8_t, 8> data{};

    friend bool operator==(const Frame &, const Frame &) = default;
};

}  // namespace lorvex
