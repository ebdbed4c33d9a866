// The simulator's bus: every other client and the module take a client's frame; everyone
// takes the module's reply.
#include "virtual_bus.h"

#include "test_frames.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using program_tests::data_frame;

TEST(VirtualBus, ClientsSeeEachOtherAndTheModulesReplies)
{
    canbus_sim::VirtualBus bus(0us);
    int a = bus.join(), b = bus.join(), c = bus.join();
    // Only one entry comes back because the module takes this frame without a reply; its data byte
    // turns up as the module's digital outputs.
    std::vector<canbus_sim::Carried> output = bus.carry(a, data_frame(0x51F, {0x5A}), 1ms);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0].from, a);
    EXPECT_EQ(output[0].to, (std::vector<int>{b, c}));
    EXPECT_EQ(bus.module().digital_outputs(), 0x5A);

    bus.leave(c);
    // This frame gets a reply holding the 0x5A set above, so the two calls must stay in this
    // order.
    std::vector<canbus_sim::Carried> read = bus.carry(b, data_frame(0x11F, {0x01, 0x61}), 2ms);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].to, (std::vector<int>{a}));
    EXPECT_EQ(read[1].from, canbus_sim::module_node);
    EXPECT_EQ(read[1].frame, data_frame(0x19F, {0x5A}));
    // The reply goes to the sender b as well, while c, which has left, gets neither frame.
    EXPECT_EQ(read[1].to, (std::vector<int>{a, b}));
}

}  // namespace
