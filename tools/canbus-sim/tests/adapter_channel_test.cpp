// A client's adapter in the simulator: the answers to each command, and frames only while
// its channel is open.
#include "adapter_channel.h"

#include <gtest/gtest.h>

namespace {

using canbus_sim::AdapterChannel;

// Feeds byte strings to an AdapterChannel without any socket and compares the answers, the frames
// passed on and the open state. The first test uses a new, closed channel for each case; the
// second follows one channel through opening, a split command and closing.
TEST(AdapterChannel, AnswersEachCommandAsAnAdapterDoes)
{
    struct Case {
        const char *bytes;
        const char *answers;
        std::size_t frames;
    };
    // Answers are joined in command order: "O\rt12F9\r" gives a CR for O, then a BELL for the bad
    // length. Cases whose frames should pass must open the channel themselves.
    const Case cases[] = {
        {"C\rS6\rO\r", "\r\r\r", 0},
        {"S9\r", "\a", 0},
        {"V\rN\rF\r", "V1013\rNSIM1\rF00\r", 0},
        {"\r\r", "\r\r", 0},
        {"O\rt12F20161\rT1ABCDEF0111\rr12F2\r", "\rz\rZ\rz\r", 3},
        {"t12F20161\r", "\a", 0},                 // channel closed
        {"O\rt12F9\r", "\r\a", 0},                // length 9
        {"O\rt12F2016", "\r", 0},                 // no CR yet
        {"Q\r", "\a", 0},
    };
    for (const Case &c : cases) {
        AdapterChannel channel;
        AdapterChannel::Taken taken = channel.take(c.bytes);
        EXPECT_EQ(taken.answers, c.answers) << c.bytes;
        EXPECT_EQ(taken.to_bus.size(), c.frames) << c.bytes;
    }
}

TEST(AdapterChannel, ShowsTheBusOnlyWhileOpenAndKeepsAPartialCommand)
{
    lorvex::Frame frame;
    frame.id = 0x1AF;
    frame.length = 1;
    frame.data[0] = 0x33;
    AdapterChannel channel;
    EXPECT_EQ(channel.show(frame), "");
    // Without its CR the O is only stored, so the channel stays closed.
    channel.take("O");
    EXPECT_FALSE(channel.open());
    channel.take("\r");
    EXPECT_EQ(channel.show(frame), "t1AF133\r");
    // The two pieces join into "t51F108": identifier 51F, length 1, data 08.
    EXPECT_EQ(channel.take("t51F1").to_bus.size(), 0u);
    AdapterChannel::Taken rest = channel.take("08\r");
    ASSERT_EQ(rest.to_bus.size(), 1u);
    EXPECT_EQ(rest.to_bus[0].id, 0x51Fu);
    channel.take("C\r");
    EXPECT_EQ(channel.show(frame), "");
}

}  // namespace
