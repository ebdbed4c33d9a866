// Pelvik through the slcan back end against the bus simulator: the same frames and displays
// as on the simulated bus.
#include "../resource.h"
#include "bus_simulator_process.h"
#include "traced_bus.h"
#include "user_steps.h"

#include <w32layer/headless.h>

#include <gtest/gtest.h>


namespace {

using namespace std::chrono_literals;
using w32layer::ClockKind;
using w32layer::headless::Session;

struct Seen {
    std::vector<std::string> replies;   // the reply field after each "&Lire"
    std::vector<std::string> frames;    // the trace
};

// Lets time pass (on either clock) until the reply field shows something else than `before`:
// the module's answer. At most 5 s.
std::string next_reply(Session &pelvik, const std::string &before)
{
    for (auto waited = 0ms; waited < 5s; waited += 1ms) {
        std::string shown = pelvik.control_text(IDC_REPLY);
        if (shown != before)
            return shown;
        pelvik.advance(1ms);
    }
    return pelvik.control_text(IDC_REPLY);
}

// Pelvik on `bus`: the user writes 90, then 165, reading the inputs after each, then quits.
Seen write_and_read(const std::string &bus, ClockKind clock)
{
    program_tests::TracedBus traced(bus, "pelvik_slcan_test.log");
    Seen seen;
    {
        Session pelvik(WinMain, clock);
        EXPECT_TRUE(pelvik.message_boxes().empty());
        for (const char *value : {"90", "165"}) {
            pelvik.type_text(IDC_VALUE, std::string(3, '\b') + value);
            pelvik.click_button(IDC_WRITE);
            std::string before = pelvik.control_text(IDC_REPLY);
            pelvik.click_button(IDC_READ);
            seen.replies.push_back(next_reply(pelvik, before));
        }
        pelvik.press_key(VK_ESCAPE);
        EXPECT_TRUE(pelvik.finished());
        EXPECT_EQ(pelvik.exit_code(), 0);
    }
    seen.frames = traced.frames();
    return seen;
}

TEST(PelvikOverSlcan, WritesAndReadsThroughTheBusSimulatorAsOnTheSimulatedBus)
{
    Seen on_sim = write_and_read("sim", ClockKind::virtual_clock);
    program_tests::BusSimulatorProcess simulator(CANBUS_SIM);
    Seen on_slcan = write_and_read(simulator.bus(), ClockKind::real_clock);

    EXPECT_EQ(on_slcan.replies, (std::vector<std::string>{"5A ", "A5 "}));
    EXPECT_EQ(on_slcan.replies, on_sim.replies);
    const std::vector<std::string> expected = {"tx 01F#0141", "tx 01F#0150", "tx 51F#5A", "tx 11F#0161",
                                               "rx 19F#5A",   "tx 51F#A5",   "tx 11F#0161", "rx 19F#A5"};
    EXPECT_EQ(on_slcan.frames, expected);
    EXPECT_EQ(on_slcan.frames, on_sim.frames);
}

}  // namespace
