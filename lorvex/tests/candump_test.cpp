// Frames as candump log lines, as canplayer reads them back.
#include "candump.h"

#include <gtest/gtest.h>

namespace {

using lorvex::Frame;
using namespace std::chrono_literals;

// The length follows the data, so a remote frame made here has length 0 until a test sets another.
Frame make(std::uint32_t id, std::initializer_list<std::uint8_t> data, bool extended = false, bool rtr = false)
{
    Frame frame;
    frame.id = id;
    frame.extended = extended;
    frame.rtr = rtr;
    frame.length = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), frame.data.begin());
    return frame;
}

TEST(Candump, WritesEachFrameAsCandumpDoes)
{
    // A remote frame carries no bytes, so its length can only show as the digit after the R;
    // length 0 is written as a bare R.
    Frame remote_two = make(0x12F, {}, false, true);
    remote_two.length = 2;
    // A length code above 8 still means eight bytes of data. They are written in full and the code
    // follows as _F, so that 15 is not lost.
    Frame long_code = make(0x19F, {1, 2, 3, 4, 5, 6, 7, 8});
    long_code.length = 15;
    struct Case {
        Frame frame;
        const char *text;
    };
    // The number of id digits tells the kinds apart: standard 0x00A is padded to three, 00A, and
    // extended 0x1ABCDEF to eight, 01ABCDEF.
    const Case cases[] = {
        {make(0x01F, {0x01, 0x41}), "01F#0141"},
        {make(0x12F, {0x01, 0x61}), "12F#0161"},
        {make(0x53F, {0xFF, 0x0F, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08}), "53F#FF0F000800080008"},
        {make(0x51F, {0xab}), "51F#AB"},
        {make(0x00A, {}), "00A#"},
        {make(0x7FF, {0x00}), "7FF#00"},
        {make(0x12F, {}, false, true), "12F#R"},
        {remote_two, "12F#R2"},
        {make(0x1ABCDEF, {0x11}, true), "01ABCDEF#11"},
        {make(0x1FFFFFFF, {}, true, true), "1FFFFFFF#R"},
        {long_code, "19F#0102030405060708_F"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lorvex::candump_frame(c.frame), c.text);
}

TEST(Candump, WritesTheTimeInSecondsAndMicrosecondsThenTheInterface)
{
    struct Case {
        std::chrono::microseconds time;
        std::string_view interface;
        const char *line;
    };
    // The fraction is padded to six digits: 250 us is .000250, where .250 would read as a quarter
    // of a second. 999999 us must not round up to the next second.
    const Case cases[] = {
        {1700000000s + 250us, lorvex::sent_interface, "(1700000000.000250) tx 01F#0141\n"},
        {1700000000s + 999999us, lorvex::received_interface, "(1700000000.999999) rx 01F#0141\n"},
        {0us, lorvex::sent_interface, "(0.000000) tx 01F#0141\n"},
        {12s + 345678us, lorvex::received_interface, "(12.345678) rx 01F#0141\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lorvex::candump_line(c.time, c.interface, make(0x01F, {0x01, 0x41})), c.line);
}

}  // namespace
