// Frame lengths on the wire, against the worst-case figures bus designers use
// (135 bits for a standard frame with 8 data bytes, 160 for an extended one).
#include "wire_time.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::microseconds;

lorvex::Frame shape(bool extended, std::uint8_t length, bool rtr = false)
{
    lorvex::Frame frame;
    frame.extended = extended;
    frame.length = length;
    frame.rtr = rtr;
    // frame_bits does not look at the identifier's value, so these serve only as plausible ones;
    // the wider one needs more than 11 bits.
    frame.id = extended ? 0x1ABCDEF : 0x12F;
    return frame;
}

TEST(WireTime, CountsWorstCaseBitsOfEachFrameShape)
{
    struct Case {
        const char *name;
        lorvex::Frame frame;
        int bits;
    };
    // A standard frame with 8 bytes has 1 + 12 + 6 + 64 + 15 = 98 stuffed bits, then (98 - 1) / 4
    // = 24 stuff bits and a trailer of 13: 135. The extended one has 118, 29 and 13: 160. Remote
    // frames count as empty whatever their length code says.
    const Case cases[] = {
        {"standard, no data", shape(false, 0), 55},
        {"standard, 1 byte", shape(false, 1), 65},
        {"standard, 2 bytes", shape(false, 2), 75},
        {"standard, 8 bytes", shape(false, 8), 135},
        {"standard remote, length 2", shape(false, 2, true), 55},
        {"extended, no data", shape(true, 0), 80},
        {"extended, 8 bytes", shape(true, 8), 160},
        {"extended remote, length 8", shape(true, 8, true), 80},
        {"length code 12 carries 8 bytes", shape(false, 12), 135},
    };
    for (const Case &c : cases)
        EXPECT_EQ(modules::frame_bits(c.frame), c.bits) << c.name;
}

TEST(WireTime, ConvertsBitsAtTheBitrateRoundingUp)
{
    struct Case {
        lorvex::Frame frame;
        int bitrate;
        microseconds time;
    };
    // The last case is the one that rounds: 65 bits at 300,000 bit/s take 216.67 us, so 217. The
    // others divide exactly and must not gain a microsecond from the rounding up.
    const Case cases[] = {
        {shape(false, 8), modules::default_bitrate, microseconds(270)},
        {shape(false, 2), modules::default_bitrate, microseconds(150)},
        {shape(true, 8), modules::default_bitrate, microseconds(320)},
        {shape(false, 8), 125'000, microseconds(1080)},
        {shape(false, 8), 1'000'000, microseconds(135)},
        {shape(false, 1), 300'000, microseconds(217)},   // 216.67 us
    };
    for (const Case &c : cases)
        EXPECT_EQ(modules::wire_time(c.frame, c.bitrate), c.time)
            << modules::frame_bits(c.frame) << " bits at " << c.bitrate;
}

TEST(WireTime, DefaultsToFiveHundredKilobits)
{
    EXPECT_EQ(modules::default_bitrate, 500'000);
    // Leaves the bitrate out to exercise the default argument: 55 bits at 2 us each.
    EXPECT_EQ(modules::wire_time(shape(false, 0)), microseconds(110));
}

}  // namespace
