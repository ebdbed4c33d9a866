// The simulator over TCP: clients joined as slcan adapters exchange frames with each other
// and the module, and the executable stops cleanly on Ctrl+C.
#include "bus_simulator_thread.h"
#include "child_process.h"
#include "slcan_peer.h"

#include "test_frames.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace std::chrono_literals;
using program_tests::data_frame;
using program_tests::SlcanPeer;

SlcanPeer opened_client(int port)
{
    SlcanPeer client = SlcanPeer::connect(port);
    client.write("C\rS6\rO\r");
    if (!client.answered(3, 2s))
        throw std::runtime_error("the simulator does not answer");
    return client;
}

TEST(SlcanServer, ClientsShareOneBusWithTheModule)
{
    program_tests::BusSimulatorThread server;
    SlcanPeer a = opened_client(server.port());
    SlcanPeer b = opened_client(server.port());
    SlcanPeer closed = SlcanPeer::connect(server.port());

    a.send(data_frame(0x51F, {0x3C}));
    EXPECT_EQ(b.frames(1, 2s), (std::vector<lorvex::Frame>{data_frame(0x51F, {0x3C})}));
    b.send(data_frame(0x11F, {0x01, 0x61}));
    // a sees b's request and the module's reply; b only the reply.
    EXPECT_EQ(a.frames(2, 2s), (std::vector<lorvex::Frame>{data_frame(0x11F, {0x01, 0x61}), data_frame(0x19F, {0x3C})}));
    EXPECT_EQ(b.frames(1, 2s), (std::vector<lorvex::Frame>{data_frame(0x19F, {0x3C})}));
    EXPECT_TRUE(closed.frames(1, 100ms).empty());
}

TEST(SlcanServer, ShowsTheFramesItCarries)
{
    program_tests::BusSimulatorThread server;
    SlcanPeer a = opened_client(server.port());
    a.send(data_frame(0x12F, {0x01, 0x61}));
    EXPECT_EQ(a.frames(1, 2s).size(), 1u);
    std::string log = server.stop();
    EXPECT_NE(log.find("canbus-sim: client 1 joined from 127.0.0.1:"), std::string::npos) << log;
    EXPECT_NE(log.find("client 1  12F#0161\nmodule    1AF#3303000000000000\n"), std::string::npos) << log;
    EXPECT_NE(log.find("canbus-sim: client 1 left (the simulator stops)"), std::string::npos) << log;
}

TEST(CanbusSim, StopsCleanlyOnCtrlC)
{
    program_tests::ChildProcess sim({CANBUS_SIM, "--port", "0"});
    std::optional<std::string> listening = sim.wait_for_line("listening on 127.0.0.1:", 5s);
    ASSERT_TRUE(listening);
    int port = std::stoi(listening->substr(listening->find("127.0.0.1:") + 10));
    SlcanPeer client = opened_client(port);
    client.send(data_frame(0x12F, {0x01, 0x61}));
    EXPECT_EQ(client.frames(1, 2s).size(), 1u);
    EXPECT_TRUE(sim.wait_for_line("client 1  12F#0161", 2s));
    EXPECT_TRUE(sim.wait_for_line("module    1AF#", 2s));
    EXPECT_EQ(sim.stop(SIGINT, 5s), 0);
    EXPECT_TRUE(client.closed_within(2s));
}

}  // namespace
