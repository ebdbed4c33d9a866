#include "wire_time.h"

#include <algorithm>
#include <cstdint>

namespace modules {

namespace {

// Field sizes of a classic CAN frame, in bits.
constexpr int start_of_frame = 1;
constexpr int base_identifier = 11;
constexpr int identifier_extension = 18;
constexpr int srr_and_ide = 2;             // extended frames: substitute remote request, IDE
constexpr int rtr = 1;
constexpr int standard_control = 6;        // IDE, r0, 4-bit length code
constexpr int extended_control = 6;        // r1, r0, 4-bit length code
constexpr int crc = 15;
constexpr int trailer = 1 + 2 + 7 + 3;     // CRC delimiter, ACK slot and delimiter, EOF, intermission

}  // namespace

int frame_bits(const lorvex::Frame &frame)
{
    int data_bits = frame.rtr ? 0 : 8 * std::min<int>(frame.length, 8);
    int arbitration = frame.extended ? base_identifier + srr_and_ide + identifier_extension + rtr
                                     : base_identifier + rtr;
    int control = frame.extended ? extended_control : standard_control;
    // Bit stuffing covers everything from the start of frame to the end of the CRC; after
    // the first bit, at worst every fourth bit is followed by a stuff bit.
    int stuffed = start_of_frame + arbitration + control + data_bits + crc;
    int stuff_bits = (stuffed - 1) / 4;
    return stuffed + stuff_bits + trailer;
}

std::chrono::microseconds wire_time(const lorvex::Frame &frame, int bitrate)
{
    std::int64_t bit_micros = static_cast<std::int64_t>(frame_bits(frame)) * 1'000'000;
    return std::chrono::microseconds((bit_micros + bitrate - 1) / bitrate);
}

}  // namespace modules
