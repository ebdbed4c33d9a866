// The simulator's bus: every other client and the module take a client's frame; everyone
// takes the module's reply.
#include "virtual_bus.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

lorvex::Frame frame(std::uint32_t id, std::initializer_list<std::uint8_t> data)
{
    lorvex::Frame f;
    f.id = id;
    f.length = static_cast<std::uint8_t>(data.size());
    int i = 0;
    for (std::uint8_t byte : data)
        f.data[i++] = byte;
    return f;
}

TEST(VirtualBus, ClientsSeeEachOtherAndTheModulesReplies)
{
    canbus_sim::VirtualBus bus(0us);
    int a = bus.join(), b = bus.join(), c = bus.join();
    std::vector<canbus_sim::Carried> output = bus.carry(a, frame(0x51F, {0x5A}), 1ms);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0].from, a);
    EXPECT_EQ(output[0].to, (std::vector<int>{b, c}));
    EXPECT_EQ(bus.module().digital_outputs(), 0x5A);

    bus.leave(c);
    std::vector<canbus_sim::Carried> read = bus.carry(b, frame(0x11F, {0x01, 0x61}), 2ms);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].to, (std::vector<int>{a}));
    EXPECT_EQ(read[1].from, canbus_sim::module_node);
    EXPECT_EQ(read[1].frame, frame(0x19F, {0x5A}));
    EXPECT_EQ(read[1].to, (std::vector<int>{a, b}));
}

}  // namespace
