// The simulator over TCP: clients joined as slcan adapters exchange frames with each other
// and the module, and the executable stops cleanly on Ctrl+C.
#include "bus_simulator_thread.h"
#include "child_process.h"
#include "slcan_peer.h"

#include "test_frames.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <optional>
#include <thread>
#include <vector>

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

// A client that opens its channel and then neither reads nor sends is let go once the bus has
// carried more for it than the simulator keeps, rather than piling up without bound.
TEST(SlcanServer, AClientThatStopsReadingIsLetGo)
{
    program_tests::BusSimulatorThread server(/*quiet=*/true);
    SlcanPeer stalled = SlcanPeer::connect(server.port());
    ASSERT_TRUE(stalled.write("O\r"));
    ASSERT_TRUE(stalled.answered(1, 2s));

    SlcanPeer talker = SlcanPeer::connect(server.port());
    ASSERT_TRUE(talker.write("O\r"));
    ASSERT_TRUE(talker.answered(1, 2s));
    std::atomic<bool> done{false};
    std::thread drain([&] {   // the talker takes its own acknowledgements
        char buffer[65536];
        while (!done) {
            pollfd ready{talker.fd(), POLLIN, 0};
            if (::poll(&ready, 1, 50) > 0 && ::read(talker.fd(), buffer, sizeof buffer) <= 0)
                break;
        }
    });
    // 100 MB of frames, well above what the simulator keeps for one client.
    std::string chunk;
    for (int i = 0; i < 50000; i++)
        chunk += "t7FF81122334455667788\r";
    for (std::size_t sent = 0; sent < 100u << 20; sent += chunk.size())
        ASSERT_TRUE(talker.write(chunk));
    std::this_thread::sleep_for(500ms);
    done = true;
    drain.join();

    std::string log = server.stop();
    EXPECT_NE(log.find("client 1 left (it does not read what the bus carries)"), std::string::npos) << log;
}

// With its descriptors used up, the simulator neither spins on the waiting connection nor
// loses it: the next client is taken as soon as another leaves.
TEST(CanbusSim, OutOfDescriptorsTheNextClientWaitsForOneToLeave)
{
    program_tests::ChildProcess sim({"/bin/sh", "-c", std::string("ulimit -n 10; exec ") + CANBUS_SIM + " --port 0 --quiet"});
    std::optional<std::string> listening = sim.wait_for_line("listening on 127.0.0.1:", 5s);
    ASSERT_TRUE(listening);
    int port = std::stoi(listening->substr(listening->find("127.0.0.1:") + 10));
    // Clients join until the simulator has no descriptor left for the next one.
    std::vector<std::optional<SlcanPeer>> clients;
    bool room_ran_out = false;
    while (!room_ran_out && clients.size() < 10) {
        clients.emplace_back(SlcanPeer::connect(port));
        std::optional<std::string> line = sim.read_line(2s);
        ASSERT_TRUE(line) << "the simulator said nothing of client " << clients.size();
        room_ran_out = line->find("no room for another client") != std::string::npos;
    }
    ASSERT_TRUE(room_ran_out);
    ASSERT_GE(clients.size(), 2u);

    clients.front().reset();
    EXPECT_TRUE(sim.wait_for_line("client 1 left", 2s));
    EXPECT_TRUE(sim.wait_for_line("client " + std::to_string(clients.size()) + " joined", 2s));
    ASSERT_TRUE(clients.back()->write("O\r"));
    EXPECT_TRUE(clients.back()->answered(1, 2s));
    EXPECT_EQ(sim.stop(SIGINT, 5s), 0);
}

}  // namespace
