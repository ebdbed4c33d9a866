/*
 * Converts between the program's record and a frame, in both directions. Reading refuses a length
 * above 8, while writing accepts one.
 */
#include "record_codec.h"

#include <algorithm>

namespace lorvex {

namespace {

constexpr int length_byte = 0;
constexpr int id_bytes = 1;
constexpr int data_bytes = 5;

// Byte 3 is the low byte of the extended identifier word, so its two masks also apply to the whole
// word.
constexpr std::uint8_t standard_rtr = 0x10;   // byte 1
constexpr std::uint8_t extended_flag = 0x04;  // byte 3
constexpr std::uint8_t extended_rtr = 0x02;   // byte 3

}  // namespace

std::optional<Frame> record_to_frame(const Record &record)
{
    Frame frame;
    frame.length = record[length_byte];
    // This check also keeps the data copy below inside both arrays.
    if (frame.length > 8)
        return std::nullopt;
    const std::uint8_t *id = &record[id_bytes];
    frame.extended = (id[3] & extended_flag) != 0;
    if (frame.extended) {
        std::uint32_t word = std::uint32_t(id[0]) << 24 | std::uint32_t(id[1]) << 16 |
                             std::uint32_t(id[2]) << 8 | id[3];
        // The shift drops the three low bits, among them the two flags: D5 E6 F7 84 gives
        // 0x1ABCDEF0, extended and not remote.
        frame.id = word >> 3;
        frame.rtr = (id[3] & extended_rtr) != 0;
    } else {
        frame.id = std::uint32_t(id[0]) << 3 | id[1] >> 5;
        frame.rtr = (id[1] & standard_rtr) != 0;
    }
    if (!frame.rtr)   // a remote frame carries no data
        std::copy_n(&record[data_bytes], frame.length, frame.data.begin());
    return frame;
}

Record frame_to_record(const Frame &frame)
{
    Record record{};
    record[length_byte] = frame.length;
    std::uint8_t *id = &record[id_bytes];
    if (frame.extended) {
        std::uint32_t word = (frame.id & 0x1FFFFFFF) << 3 | extended_flag;
        if (frame.rtr)
            word |= extended_rtr;
        id[0] = std::uint8_t(word >> 24);
        id[1] = std::uint8_t(word >> 16);
        id[2] = std::uint8_t(word >> 8);
        id[3] = std::uint8_t(word);
    } else {
        id[0] = std::uint8_t((frame.id & 0x7FF) >> 3);
        // The low three identifier bits go to the top of the byte: 0x12F gives 25 E0, or 25 F0
        // when remote.
        id[1] = std::uint8_t((frame.id & 0x07) << 5 | (frame.rtr ? standard_rtr : 0));
    }
    // Length code 12 stays in the length byte, but only the eight bytes that exist are copied.
    std::copy_n(frame.data.begin(), std::min<int>(frame.length, 8), &record[data_bytes]);
    return record;
}

}  // namespace lorvex
