// Velmor through the slcan back end: against the bus simulator, with the same frames and
// displays as on the simulated bus, and with an adapter that goes away while it runs.
#include "../resource.h"
#include "bus_simulator_process.h"
#include "fake_adapter.h"
#include "slcan_peer.h"
#include "traced_bus.h"
#include "user_steps.h"

#include <candump.h>
#include <w32layer/headless.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;
using program_tests::FakeAdapter;
using w32layer::ClockKind;
using w32layer::headless::Session;

struct Seen {
    std::vector<std::string> readings;   // "T° courante" after each press
    std::vector<std::string> frames;     // the trace
};

// Velmor on `bus`: the user types 25.5 and presses "regulation" twice, then "Quitter".
Seen regulate_twice(const std::string &bus, ClockKind clock)
{
    program_tests::TracedBus traced(bus, "velmor_slcan_test.log");
    Seen seen;
    {
        Session velmor(WinMain, clock);
        program_tests::expect_boxes(velmor, {{"Initialisation...", "Message"}});
        velmor.type_text(IDC_SETPOINT, "25.5");
        for (int press = 0; press < 2; press++) {
            velmor.click_button(IDC_REGULATE);
            seen.readings.push_back(velmor.control_text(IDC_TEMPERATURE));
        }
        velmor.click_button(IDC_QUIT);
        EXPECT_TRUE(velmor.finished());
        EXPECT_EQ(velmor.exit_code(), 0);
    }
    seen.frames = traced.frames();
    return seen;
}

TEST(VelmorOverSlcan, RegulatesThroughTheBusSimulatorAsOnTheSimulatedBus)
{
    Seen on_sim = regulate_twice("sim", ClockKind::virtual_clock);
    program_tests::BusSimulatorProcess simulator(CANBUS_SIM);
    program_tests::SlcanPeer watcher = program_tests::SlcanPeer::connect(simulator.port());
    watcher.write("O\r");
    ASSERT_TRUE(watcher.answered(1, 2s));
    Seen on_slcan = regulate_twice(simulator.bus(), ClockKind::real_clock);

    // The module is at ambient for both readings (the heater has been on for a moment only).
    ASSERT_EQ(on_sim.readings.size(), 2u);
    EXPECT_EQ(on_slcan.readings, (std::vector<std::string>{"19.995117", "19.995117"}));
    EXPECT_EQ(on_slcan.readings, on_sim.readings);
    const std::vector<std::string> expected = {
        "tx 01F#0141", "tx 01F#0150", "tx 51F#08",
        "tx 12F#0161", "rx 1AF#3303000000000000", "tx 53F#FF0F000800080008",
        "tx 12F#0161", "rx 1AF#3303000800080008", "tx 53F#FF0F000800080008"};   // inputs 1-3 read 0x800
    EXPECT_EQ(on_slcan.frames, expected);
    EXPECT_EQ(on_slcan.frames, on_sim.frames);

    // Another client of the simulator saw Velmor's frames and the module's replies.
    std::vector<std::string> watched;
    for (const lorvex::Frame &frame : watcher.frames(9, 5s))
        watched.push_back(lorvex::candump_frame(frame));
    std::vector<std::string> traced;
    for (const std::string &frame : on_slcan.frames)
        traced.push_back(frame.substr(3));
    EXPECT_EQ(watched, traced);
}

TEST(VelmorOverSlcan, AnAdapterGoneMidRunLeavesItRunningAndAnswering)
{
    FakeAdapter adapter(FakeAdapter::Line::tcp);
    setenv("LORVEX_BUS", adapter.bus().c_str(), 1);
    unsetenv("LORVEX_TRACE");
    {
        Session velmor(WinMain, ClockKind::real_clock);
        program_tests::expect_boxes(velmor, {{"Initialisation...", "Message"}});
        EXPECT_EQ(adapter.frames(3, 5s).size(), 3u);   // the start messages

        // The adapter answers the request while the dialog sleeps after it, then goes away:
        // the reading received before is still shown, and the answer to it is dropped.
        std::thread answer_then_go([&] {
            std::vector<lorvex::Frame> request = adapter.frames(1, 5s);
            EXPECT_EQ(request.size(), 1u);
            adapter.send(program_tests::data_frame(0x1AF, {0x00, 0x04, 0, 0, 0, 0, 0, 0}));
            std::this_thread::sleep_for(200ms);
            adapter.vanish();
        });
        velmor.type_text(IDC_SETPOINT, "30");
        velmor.click_button(IDC_REGULATE);
        answer_then_go.join();
        EXPECT_EQ(velmor.control_text(IDC_TEMPERATURE), "25.000000");

        // The program goes on: its requests are dropped, the user's typing and buttons work.
        velmor.type_text(IDC_SETPOINT, "5");
        velmor.click_button(IDC_REGULATE);
        EXPECT_EQ(velmor.control_text(IDC_SETPOINT), "305");
        EXPECT_TRUE(velmor.message_boxes().empty());
        EXPECT_FALSE(velmor.finished());
        velmor.click_button(IDC_QUIT);
        EXPECT_TRUE(velmor.finished());
        EXPECT_EQ(velmor.exit_code(), 0);
    }
    EXPECT_TRUE(adapter.frames(1, 200ms).empty());   // nothing went out after it was gone
    unsetenv("LORVEX_BUS");
}

}  // namespace
