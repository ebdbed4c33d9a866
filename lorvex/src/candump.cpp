/*
 * Turns a frame into candump text and wraps that text in a timestamped log line. Identifiers are
 * masked to their 11 or 29 bits, so stray high bits never widen the field.
 */
#include "candump.h"

#include <cstdio>

namespace lorvex {

namespace {

const char hex_digits[] = "0123456789ABCDEF";

// Writes the highest digit first and keeps leading zeros: 0x1F in 3 digits takes shifts 8, 4 and 0
// and gives "01F".
void append_hex(std::string &text, unsigned value, int digits)
{
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        text += hex_digits[(value >> shift) & 0xF];
}

}  // namespace

std::string candump_frame(const Frame &frame)
{
    std::string text;
    if (frame.extended)
        append_hex(text, frame.id & 0x1FFFFFFF, 8);
    else
        append_hex(text, frame.id & 0x7FF, 3);
    text += '#';
    if (frame.rtr) {
        text += 'R';
        if (frame.length > 0)
            append_hex(text, frame.length & 0xF, 1);
        return text;
    }
    // The array holds eight bytes whatever the length code says; code 12 gives eight pairs, then
    // "_C".
    int carried = frame.length > 8 ? 8 : frame.length;
    for (int i = 0; i < carried; i++)
        append_hex(text, frame.data[i], 2);
    if (frame.length > 8) {
        text += '_';
        append_hex(text, frame.length & 0xF, 1);
    }
    return text;
}

std::string candump_line(std::chrono::microseconds wall_time, std::string_view interface,
                         const Frame &frame)
{
    long long micros = wall_time.count();
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "(%lld.%06lld) ", micros / 1'000'000, micros % 1'000'000);
    std::string line = stamp;
    line += interface;
    line += ' ';
    line += candump_frame(frame);
    line += '\n';
    return line;
}

}  // namespace lorvex
