// The slcan back end against adapters that misbehave: silent, refusing, never acknowledging,
// sending garbage, going away in the middle of a run; and a burst of frames both ways.
#include "back_end_recorder.h"
#include "bus_simulator_thread.h"
#include "fake_adapter.h"
#include "probe_program.h"
#include "record_codec.h"
#include "slcan_back_end.h"
#include "slcan_codec.h"
#include "slcan_peer.h"

#include <lorvex.h>
#include <w32layer/headless.h>

#include <gtest/gtest.h>

#include <fcntl.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using lorvex::Frame;
using program_tests::FakeAdapter;
using Line = FakeAdapter::Line;

// The number goes into the data low byte first, so frames stay distinct while the identifier
// repeats after 256: 300 is 0x12C and gives id 0x12C with data 2C 01 00 00, while 44 gives the
// same id with data 2C 00 00 00.
Frame numbered(int i)
{
    Frame f;
    f.id = 0x100 + (i & 0xFF);
    f.length = 4;
    for (int b = 0; b < 4; b++)
        f.data[b] = static_cast<std::uint8_t>(i >> (8 * b));
    return f;
}

class SlcanBackEndTest : public ::testing::TestWithParam<Line> {
protected:
    // Takes the bus string as it stands in LORVEX_BUS and cuts off the leading "slcan:", since the
    // context wants only what follows it. A bitrate such as "@125k" can be appended to the string
    // first.
    std::unique_ptr<lorvex::BackEnd> make(const std::string &bus)
    {
        return lorvex::make_slcan_back_end(recorder.context(bus.substr(std::string("slcan:").size())));
    }
    // A fixture member, so it outlives the back ends, which are locals of the test bodies and
    // report to it.
    back_end_tests::BackEndRecorder recorder;
};

TEST_P(SlcanBackEndTest, ASilentAdapterFailsTheLoadWithinSeconds)
{
    FakeAdapter adapter(GetParam(), {.answers = false});
    auto back_end = make(adapter.bus());
    auto started = std::chrono::steady_clock::now();
    std::optional<std::string> why = back_end->claim();
    auto took = std::chrono::steady_clock::now() - started;
    // Must be an ASSERT: the next line dereferences the optional.
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("the adapter does not answer"), std::string::npos) << *why;
    EXPECT_LT(took, 3s);
    // The back end still exists here, so the failed claim itself has to give the line back;
    // neither release() nor the destructor has run.
    EXPECT_TRUE(adapter.released_within(2s));   // the line is given back
}

TEST_P(SlcanBackEndTest, ARefusedBitrateFailsTheLoadAndARefusedOpenTheBus)
{
    {
        // The two refusals surface at different steps: the bitrate command is sent by claim(), the
        // open command only by open(). The inner scope ends the first adapter before the second
        // starts.
        FakeAdapter adapter(GetParam(), {.refuses = "S6"});
        std::optional<std::string> why = make(adapter.bus())->claim();
        ASSERT_TRUE(why);
        EXPECT_NE(why->find("the adapter refuses the bitrate (S6)"), std::string::npos) << *why;
    }
    FakeAdapter adapter(GetParam(), {.refuses = "O"});
    auto back_end = make(adapter.bus());
    // The claim succeeds although this adapter will refuse to open, because claiming sends no O.
    ASSERT_EQ(back_end->claim(), std::nullopt);
    EXPECT_FALSE(back_end->open());
    back_end->release();
}

TEST_P(SlcanBackEndTest, SetsTheBitrateAskedFor)
{
    FakeAdapter adapter(GetParam());
    auto back_end = make(adapter.bus() + "@125k");
    ASSERT_EQ(back_end->claim(), std::nullopt);
    ASSERT_TRUE(back_end->open());
    back_end->close();
    back_end->release();
    // The whole conversation in order: the channel is closed before the bitrate is set, @125k
    // becomes S4, open() adds O and close() the last C. An extra command from release() would make
    // the lists differ.
    EXPECT_EQ(adapter.commands(), (std::vector<std::string>{"C", "S4", "O", "C"}));
}

TEST_P(SlcanBackEndTest, WorksWithAnAdapterThatNeverAcknowledges)
{
    FakeAdapter adapter(GetParam(), {.acknowledges = false});
    auto back_end = make(adapter.bus());
    ASSERT_EQ(back_end->claim(), std::nullopt);
    ASSERT_TRUE(back_end->open());
    std::vector<Frame> sent;
    for (int i = 0; i < 200; i++) {
        sent.push_back(numbered(i));
        // Each send has to succeed without an acknowledgement from the adapter; a back end that
        // waited for one would fail here.
        EXPECT_TRUE(back_end->send(sent.back()));
    }
    // Waits up to 5 s for all 200 frames, then compares them in order, so a lost, repeated or
    // swapped frame shows.
    EXPECT_EQ(adapter.frames(sent.size(), 5s), sent);
    back_end->close();
    back_end->release();
}

TEST_P(SlcanBackEndTest, GarbageLinesDeliverNothingAndAreCounted)
{
    FakeAdapter adapter(GetParam());
    auto back_end = make(adapter.bus());
    ASSERT_EQ(back_end->claim(), std::nullopt);
    ASSERT_TRUE(back_end->open());
    // Six bad lines in each of 100 rounds and the joined pair after them make 601, the count
    // expected in the last report.
    std::string garbage;
    for (int i = 0; i < 100; i++)
        garbage += "t12F2ZZ61\rt12F9000000000000000000\rt12F201\rx\rT1ABC1\r\x01\xFF garbage\r";
    garbage += "t12F20161t12F20161\r";   // a missing CR runs two lines together
    adapter.send_bytes(garbage);
    // The good frame goes last on the same stream, so once it is delivered the garbage before it
    // has been read. It also shows that the reader recovers.
    adapter.send_bytes("t1AF133\r");
    std::vector<Frame> got = recorder.delivered_within(1, 5s);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, 0x1AFu);
    back_end->close();
    back_end->release();
    // Two reports for 601 bad lines: one when the first is met and one with the total. They are
    // collected after close() and release(), when the total is due.
    std::vector<std::string> lines = recorder.reported();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("sent a line that is not a frame; such lines are dropped"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("sent 601 line(s) that are not frames"), std::string::npos) << lines[1];
}

TEST_P(SlcanBackEndTest, AnAdapterGoneIsReportedOnceAndLaterSendsFail)
{
    FakeAdapter adapter(GetParam());
    auto back_end = make(adapter.bus());
    ASSERT_EQ(back_end->claim(), std::nullopt);
    ASSERT_TRUE(back_end->open());
    adapter.send(numbered(1));
    adapter.send(numbered(2));
    // Both frames must be in before the adapter goes, or its loss would race with their delivery.
    ASSERT_EQ(recorder.delivered_within(2, 5s).size(), 2u);
    adapter.vanish();
    // Waits until the loss has been noticed, so that the sends below meet a back end that already
    // knows of it.
    recorder.reported_within(1, 5s);
    for (int i = 0; i < 5; i++)
        EXPECT_FALSE(back_end->send(numbered(i)));
    EXPECT_FALSE(back_end->open());
    back_end->close();
    back_end->release();
    std::vector<std::string> lines = recorder.reported();
    // The five failed sends, the failed open(), close() and release() must not add a second
    // report.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("is gone ("), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("frames sent from now on are dropped"), std::string::npos) << lines[0];
}

// Runs each TEST_P above once per kind of line. The lambda puts "pty" or "tcp" at the end of the
// test name in place of an index.
INSTANTIATE_TEST_SUITE_P(OverEachLine, SlcanBackEndTest, ::testing::Values(Line::pty, Line::tcp),
                         [](const ::testing::TestParamInfo<Line> &info) {
                             return std::string(info.param == Line::pty ? "pty" : "tcp");
                         });

// The burst through the five functions: every frame, once, in order, with one notification.
// `put` writes the far end's lines, `taken` waits for what the far end got.
void burst_both_ways(const std::string &bus, const std::function<void(const std::string &)> &put,
                     const std::function<std::vector<Frame>(std::size_t)> &taken)
{
    constexpr int count = 100'000;
    // The bus is chosen through the environment, so it must be set before the session starts; the
    // inner scope ends the session before the variable is removed again.
    setenv("LORVEX_BUS", bus.c_str(), 1);
    unsetenv("LORVEX_TRACE");
    {
        w32layer::headless::Session probe(probe_program::entry, w32layer::ClockKind::real_clock);
        ASSERT_EQ(probe_program::seen.open_result, 0);

        std::vector<Frame> burst;
        std::string bytes;
        for (int i = 0; i < count; i++) {
            burst.push_back(numbered(i));
            bytes += lorvex::slcan::encode(burst.back());
        }
        // The far end writes on its own thread so that both directions are loaded at once. The
        // thread uses `bytes` and `put` by reference and is joined before either goes out of
        // scope.
        std::thread sender([&] { put(bytes); });
        for (const Frame &f : burst) {
            lorvex::Record record = lorvex::frame_to_record(f);
            // The record holds the bytes that the C interface takes as a CanMessage, hence the
            // cast; 0 means the frame was accepted.
            ASSERT_EQ(CAN_SendMessage(reinterpret_cast<CanMessage *>(record.data())), 0);
        }
        sender.join();
        EXPECT_EQ(taken(count), burst);

        // Notifications are handled only as the session settles, so the loop keeps settling until
        // the count is reached or 30 s have passed.
        auto deadline = std::chrono::steady_clock::now() + 30s;
        while (probe_program::seen.notifications < count && std::chrono::steady_clock::now() < deadline) {
            probe.settle();
            std::this_thread::sleep_for(5ms);
        }
        // Settles once more after the count is reached, so that a surplus notification would be
        // seen by the exact comparison below.
        probe.settle();
        EXPECT_EQ(probe_program::seen.notifications, count);
        ASSERT_EQ(probe_program::seen.fetched.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; i++) {
            lorvex::Record expected = lorvex::frame_to_record(burst[i]);
            // Fetched record i must be burst frame i, which checks order as well as content.
            // ASSERT stops at the first mismatch instead of printing up to 100,000 of them.
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), probe_program::seen.fetched[i].begin()))
                << "frame " << i;
        }
    }
    unsetenv("LORVEX_BUS");
}

TEST(SlcanBurst, AHundredThousandFramesEachWayOverTcpNoneLostNoneTwice)
{
    FakeAdapter adapter(Line::tcp);
    burst_both_ways(
        adapter.bus(), [&](const std::string &bytes) { adapter.send_bytes(bytes); },
        [&](std::size_t count) { return adapter.frames(count, 30s); });
}

TEST(SlcanBurst, AHundredThousandFramesEachWayThroughTheBusSimulator)
{
    program_tests::BusSimulatorThread simulator(true);
    program_tests::SlcanPeer peer = program_tests::SlcanPeer::connect(simulator.port());
    // The peer is the far end on the simulated bus. It opens its channel and waits for the answer
    // before the program's burst begins.
    peer.write("O\r");
    ASSERT_TRUE(peer.answered(1, 5s));
    burst_both_ways(
        simulator.bus(), [&](const std::string &bytes) { peer.write(bytes); },
        [&](std::size_t count) { return peer.frames(count, 30s); });
}

// A TCP adapter that resets its connection while the program is sending: the sends fail, and
// no SIGPIPE ends the program.
TEST(SlcanBackEnd, AConnectionResetWhileSendingDoesNotEndTheProgram)
{
    // Where the reset falls within a send differs from round to round, so the race is run 300
    // times.
    for (int round = 0; round < 300; round++) {
        back_end_tests::BackEndRecorder recorder;
        FakeAdapter adapter(Line::tcp, {.acknowledges = false});
        auto back_end = lorvex::make_slcan_back_end(recorder.context(adapter.bus().substr(6)));
        ASSERT_EQ(back_end->claim(), std::nullopt);
        ASSERT_TRUE(back_end->open());
        std::atomic<bool> started{false};
        std::thread sender([&] {
            started = true;
            // Ends only when a send fails, so the join below returning is itself the check that a
            // reset makes sends fail.
            while (back_end->send(numbered(1))) {
            }
        });
        // Spins until the sender thread runs; the short sleep after it lets some sends go out
        // before the reset.
        while (!started) {
        }
        std::this_thread::sleep_for(200us);
        adapter.vanish();
        sender.join();
        back_end->release();
    }
}

// A send that timed out may have left part of its line on the wire: the next frame still
// reaches the adapter whole.
TEST(SlcanBackEnd, AFrameSentAfterATimedOutSendArrivesWhole)
{
    // The test plays the adapter itself on the master side of a pseudo-terminal, so it decides
    // when the line is read. grantpt() and unlockpt() must come before the back end can open the
    // slave side.
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    std::string slave = ::ptsname(master);
    program_tests::SlcanPeer adapter{lorvex::UniqueFd(master)};

    back_end_tests::BackEndRecorder recorder;
    auto back_end = lorvex::make_slcan_back_end(recorder.context(slave));
    // claim() and open() block until their commands are answered, so the answers come from another
    // thread. It is joined before the test goes on, leaving one user of the peer.
    std::thread answering([&] { program_tests::answer_commands(adapter, 3, 5s); });   // C, S6, O
    ASSERT_EQ(back_end->claim(), std::nullopt);
    ASSERT_TRUE(back_end->open());
    answering.join();

    // The adapter stops reading: sends fill the line until one times out.
    Frame frame;
    frame.id = 0x7FF;
    frame.length = 8;
    frame.data = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    // Counts only the sends that succeeded. Each line takes 22 bytes (t, 3 identifier digits, the
    // length, 16 data digits, CR), and the first send to time out ends the loop uncounted.
    std::size_t sent = 0;
    while (back_end->send(frame))
        sent++;
    // The adapter reads again; the next frame goes out.
    std::atomic<bool> done{false};
    std::vector<Frame> got;
    std::thread reading([&] {
        // Reads on until the last send has returned and either sent + 1 frames are in or a 200 ms
        // wait brings nothing more.
        while (!done || got.size() < sent + 1) {
            std::vector<Frame> more = adapter.frames(sent + 1 - got.size(), 200ms);
            got.insert(got.end(), more.begin(), more.end());
            if (done && more.empty())
                break;
        }
    });
    // Gives the reader time to drain the full line, so that the next send finds room.
    std::this_thread::sleep_for(100ms);
    Frame next = frame;
    // A different identifier tells this frame from the ones that filled the line.
    next.id = 0x123;
    EXPECT_TRUE(back_end->send(next));
    done = true;
    reading.join();
    back_end->release();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), next) << "the frame sent after the timeout did not arrive whole";
}

}  // namespace
