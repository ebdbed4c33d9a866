// The state behind the five functions, with the window system played by the test and the
// bus clock moved by hand: on the test bus for what the library does by itself, and on the
// simulated bus for frames that come back from the module.
#include "back_end_registry.h"
#include "library_state.h"
#include "manual_clock.h"
#include "record_codec.h"
#include "test_bus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

using namespace std::chrono_literals;
using lorvex::Frame;
using lorvex::Record;

// Opaque values that are compared and not dereferenced: the window check in SetUp accepts the
// first and refuses the second.
const HWND WINDOW = reinterpret_cast<HWND>(std::uintptr_t(0x1000));
const HWND NOT_A_WINDOW = reinterpret_cast<HWND>(std::uintptr_t(0x2000));
const UINT NOTIFY = 0x401;

// Bytes 1 and 2 hold a standard identifier shifted left by five: 0x25E0 is 0x12F << 5, and the
// 0xA3E0 of the next record is 0x51F << 5. Bytes left out at the end of a record are zero.
const Record ACQUISITION = {2, 0x25, 0xE0, 0, 0, 0x01, 0x61};
const Record OUTPUT_BYTE = {1, 0xA3, 0xE0, 0, 0, 0x55};
// A filling that no frame in these tests produces, so a record still equal to it was not written.
const Record UNTOUCHED = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};

// Comes back from a fetch as 1, 0x33, 0xE0, 0, 0 and the value, since 0x19F << 5 is 0x33E0. The
// value tells the frames of a test apart.
Frame reply(std::uint8_t value)
{
    Frame frame;
    frame.id = 0x19F;
    frame.length = 1;
    frame.data[0] = value;
    return frame;
}

struct Announcement {
    HWND window;
    UINT message;
    friend bool operator==(const Announcement &, const Announcement &) = default;
};

// Each test gets a fresh LibraryState whose callbacks write into the fixture's lists. The
// environment takes effect at the load, not when the state is built, so a test may still change
// the variables until it calls load_driver.
class LibraryStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("LORVEX_BUS", "test", 1);
        unsetenv("LORVEX_TRACE");
        lorvex::test_bus::reset();
        announcements.clear();
        reports.clear();
        state = std::make_shared<lorvex::LibraryState>(lorvex::Surroundings{
            [](HWND window) { return window == WINDOW; },
            [this](HWND window, UINT message) {
                // The attempt is recorded even when announcing is false and the call reports
                // failure, so the list counts attempts, not successes.
                announcements.push_back({window, message});
                return announcing;
            },
            [this](const std::string &line) { reports.push_back(line); },
            clock.bus_clock(),
            1'700'000'000s,
        });
    }
    void TearDown() override
    {
        unsetenv("LORVEX_BUS");
        unsetenv("LORVEX_TRACE");
    }

    // Driver loaded, bus open, window registered: the program's opening.
    void open_link()
    {
        driver = state->load_driver();
        ASSERT_TRUE(driver);
        ASSERT_EQ(state->open_bus(), 0);
        reception = state->register_window(WINDOW, NOTIFY);
        ASSERT_GT(reception, 0);
    }

    int send(const Record &record) { return state->send(record.data()); }
    // The next frame fetched, or UNTOUCHED when the fetch failed and left the record alone.
    Record fetch(int from)
    {
        Record record = UNTOUCHED;
        int result = state->fetch(from, record.data());
        // Checks both halves of a fetch at once: a nonzero result with the record untouched, or
        // zero with the record written. Each test that fetches through this helper gets the check
        // with it.
        EXPECT_EQ(result != 0, record == UNTOUCHED) << "result " << result;
        return record;
    }

    ManualClock clock;
    std::shared_ptr<lorvex::LibraryState> state;
    std::vector<Announcement> announcements;
    bool announcing = true;
    std::vector<std::string> reports;
    // Dropping this handle releases the driver. It is declared after the clock and the lists, so
    // it is destroyed before them and a release at the end of a test still finds them alive.
    std::shared_ptr<void> driver;
    int reception = 0;
};

TEST_F(LibraryStateTest, HandsOutFramesOldestFirstEachOnceWithOneAnnouncementEach)
{
    open_link();
    for (std::uint8_t value : {1, 2, 3})
        state->take_frame(reply(value));
    EXPECT_EQ(announcements, std::vector<Announcement>(3, {WINDOW, NOTIFY}));
    for (std::uint8_t value : {1, 2, 3})
        EXPECT_EQ(fetch(reception), lorvex::frame_to_record(reply(value)));
    EXPECT_EQ(fetch(reception), UNTOUCHED);
    EXPECT_EQ(announcements.size(), 3u);
}

TEST_F(LibraryStateTest, AReceivedRecordIsWholeWithTheDataPastItsLengthAtZero)
{
    open_link();
    Frame frame = reply(0x55);
    frame.data = {0x55, 1, 2, 3, 4, 5, 6, 7};   // only the first is significant
    state->take_frame(frame);
    EXPECT_EQ(fetch(reception), (Record{1, 0x33, 0xE0, 0, 0, 0x55, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(LibraryStateTest, AFetchThatFailsLeavesTheRecordAndTheFramesAsTheyWere)
{
    open_link();
    EXPECT_EQ(fetch(reception), UNTOUCHED);   // nothing waiting
    state->take_frame(reply(7));
    for (int wrong : {0, -1, reception + 1, 12345})
        EXPECT_EQ(fetch(wrong), UNTOUCHED) << wrong;
    EXPECT_NE(state->fetch(reception, nullptr), 0);
    EXPECT_EQ(fetch(reception), lorvex::frame_to_record(reply(7)));
    // Failed fetches count too: one on the empty queue, four with wrong handles, one with a null
    // record and the one that succeeds make 7.
    EXPECT_EQ(state->calls().fetches, 7);
}

TEST_F(LibraryStateTest, FramesThatArriveBeforeRegistrationAreAnnouncedWhenItHappens)
{
    driver = state->load_driver();
    ASSERT_EQ(state->open_bus(), 0);
    state->take_frame(reply(1));
    state->take_frame(reply(2));
    EXPECT_TRUE(announcements.empty());
    // Registering makes one announcement for each waiting frame, here 2. A program that fetches
    // one record per notification would otherwise leave them behind.
    reception = state->register_window(WINDOW, NOTIFY);
    EXPECT_EQ(announcements, std::vector<Announcement>(2, {WINDOW, NOTIFY}));
    state->take_frame(reply(3));
    EXPECT_EQ(announcements.size(), 3u);
    for (std::uint8_t value : {1, 2, 3})
        EXPECT_EQ(fetch(reception), lorvex::frame_to_record(reply(value)));
}

TEST_F(LibraryStateTest, RegistrationNeedsAWindowButNeitherDriverNorBus)
{
    EXPECT_EQ(state->register_window(NOT_A_WINDOW, NOTIFY), -1);
    EXPECT_EQ(state->register_window(nullptr, NOTIFY), -1);
    int first = state->register_window(WINDOW, NOTIFY);
    EXPECT_GT(first, 0);
    // A later registration takes over; the earlier handle no longer fetches.
    int second = state->register_window(WINDOW, NOTIFY);
    EXPECT_GT(second, 0);
    EXPECT_NE(second, first);
    state->take_frame(reply(1));
    EXPECT_EQ(fetch(first), UNTOUCHED);
    EXPECT_EQ(fetch(second), lorvex::frame_to_record(reply(1)));
    // With true, the reset makes the next registration fail even for a real window. It also sets
    // the counts back, so the 1 below is that failed call alone.
    state->reset(true);
    EXPECT_EQ(state->register_window(WINDOW, NOTIFY), -1);
    EXPECT_EQ(state->calls().registrations, 1);
}

TEST_F(LibraryStateTest, AFrameThatCannotBeAnnouncedWaitsAndIsToldOnce)
{
    open_link();
    // From here the callback returns false. Both frames stay queued, and the second failure adds
    // no further report.
    announcing = false;
    state->take_frame(reply(1));
    state->take_frame(reply(2));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("could not be announced"), std::string::npos) << reports[0];
    announcing = true;
    // Drops the two refused attempts, so the 2 counted below come from the registration alone.
    announcements.clear();
    int again = state->register_window(WINDOW, NOTIFY);
    EXPECT_EQ(announcements.size(), 2u);
    EXPECT_EQ(fetch(again), lorvex::frame_to_record(reply(1)));
    EXPECT_EQ(fetch(again), lorvex::frame_to_record(reply(2)));
}

TEST_F(LibraryStateTest, SendsOnlyOnAnOpenBusAndOnlyWhatAFrameCanCarry)
{
    Record too_long = OUTPUT_BYTE;
    too_long[0] = 9;
    EXPECT_NE(send(OUTPUT_BYTE), 0);            // no driver
    driver = state->load_driver();
    EXPECT_NE(send(OUTPUT_BYTE), 0);            // no bus
    ASSERT_EQ(state->open_bus(), 0);
    clock.advance(3ms);
    EXPECT_EQ(send(OUTPUT_BYTE), 0);
    EXPECT_NE(send(too_long), 0);
    EXPECT_NE(state->send(nullptr), 0);
    ASSERT_EQ(state->close_bus(), 0);
    EXPECT_NE(send(OUTPUT_BYTE), 0);            // closed again

    std::vector<lorvex::test_bus::SentFrame> sent = lorvex::test_bus::sent();
    // Of the six sends one reaches the bus, the one made at 3 ms with the driver loaded and the
    // bus open. The call count below takes in the refused ones as well.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].frame, lorvex::record_to_frame(OUTPUT_BYTE));
    EXPECT_EQ(sent[0].at, 3ms);
    EXPECT_EQ(state->calls().sends, 6);
}

TEST_F(LibraryStateTest, OpeningNeedsTheDriver)
{
    EXPECT_NE(state->open_bus(), 0);
    driver = state->load_driver();
    EXPECT_EQ(state->open_bus(), 0);
    EXPECT_EQ(state->open_bus(), 0);   // already open
}

TEST_F(LibraryStateTest, TheDriverLoadsOnceAtATime)
{
    driver = state->load_driver();
    ASSERT_TRUE(driver);
    // Refused because the first handle is still held. This gives null without a report, and it
    // still counts as a load, which makes 3 loads against 1 release.
    EXPECT_FALSE(state->load_driver());
    driver.reset();
    driver = state->load_driver();
    EXPECT_TRUE(driver);
    lorvex::test_bus::Calls calls = state->calls();
    EXPECT_EQ(calls.driver_loads, 3);
    EXPECT_EQ(calls.driver_releases, 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(LibraryStateTest, ReleasingTheDriverClosesTheBus)
{
    open_link();
    // No close_bus comes first: giving up the handle has to close the bus by itself, and without a
    // driver it cannot be opened again.
    driver.reset();
    EXPECT_NE(send(OUTPUT_BYTE), 0);
    EXPECT_NE(state->open_bus(), 0);
    state->take_frame(reply(9));   // a frame from nowhere still reaches the window
    EXPECT_EQ(fetch(reception), lorvex::frame_to_record(reply(9)));
    EXPECT_EQ(state->calls().driver_releases, 1);
}

TEST_F(LibraryStateTest, ClosingTwiceOrAfterTheReleaseIsHarmless)
{
    open_link();
    EXPECT_EQ(state->close_bus(), 0);
    EXPECT_NE(state->close_bus(), 0);
    driver.reset();
    EXPECT_NE(state->close_bus(), 0);
    EXPECT_EQ(state->calls().closes, 3);
}

TEST_F(LibraryStateTest, TheTestBusFaultsFailTheirStep)
{
    // Each reset replaces the whole set of faults: the second one drops driver_load_fails, so that
    // load goes through and the open is the step that fails.
    lorvex::test_bus::reset({.driver_load_fails = true});
    EXPECT_FALSE(state->load_driver());
    EXPECT_EQ(reports.size(), 1u);
    lorvex::test_bus::reset({.open_fails = true});
    driver = state->load_driver();
    ASSERT_TRUE(driver);
    EXPECT_NE(state->open_bus(), 0);
    EXPECT_NE(send(OUTPUT_BYTE), 0);
}

TEST_F(LibraryStateTest, ABadSettingFailsTheLoadWithOneMessage)
{
    struct Case {
        const char *variable;
        const char *value;
        const char *message_start;
    };
    const Case cases[] = {
        {"LORVEX_BUS", "canbus:0", "lorvex: LORVEX_BUS=\"canbus:0\" names no bus"},
        {"LORVEX_BUS", "slcan:/nonexistent/ttyACM0",
         "lorvex: LORVEX_BUS=\"slcan:/nonexistent/ttyACM0\": the adapter cannot be opened (No such file or directory)"},
        {"LORVEX_BUS", "slcan:tcp:127.0.0.1:1",
         "lorvex: LORVEX_BUS=\"slcan:tcp:127.0.0.1:1\": the adapter does not accept the connection"},
        {"LORVEX_BUS", "slcan:tcp:localhost@500k", "lorvex: LORVEX_BUS=\"slcan:tcp:localhost@500k\" needs tcp:HOST:PORT"},
        {"LORVEX_BUS", "socketcan:nosuchcan9", "lorvex: LORVEX_BUS=\"socketcan:nosuchcan9\": there is no network interface"},
        {"LORVEX_BUS", "sim:x", "lorvex: LORVEX_BUS=\"sim:x\" gives an argument"},
        {"LORVEX_TRACE", "/nonexistent-directory/trace.log",
         "lorvex: LORVEX_TRACE=\"/nonexistent-directory/trace.log\" cannot be written (No such file or directory)"},
    };
    for (const Case &c : cases) {
        // Rebuilds the state, empties the reports and puts both variables back, so each case has a
        // single bad variable: the trace case runs with the valid test bus. It has to come before
        // setenv, whose value it would overwrite.
        SetUp();
        setenv(c.variable, c.value, 1);
        EXPECT_FALSE(state->load_driver()) << c.value;
        ASSERT_EQ(reports.size(), 1u) << c.value;
        // Searching backwards from position 0 can match only at the start, so this compares
        // beginnings and leaves the rest of the message open.
        EXPECT_EQ(reports[0].rfind(c.message_start, 0), 0u) << reports[0];
        EXPECT_NE(state->open_bus(), 0);
    }
}

TEST_F(LibraryStateTest, AResetForgetsTheLoadAndItsHandleReleasesNothing)
{
    open_link();
    state->take_frame(reply(1));
    state->reset();
    EXPECT_EQ(fetch(reception), UNTOUCHED);
    std::shared_ptr<void> fresh = state->load_driver();
    EXPECT_TRUE(fresh);
    // Were this to release the driver, the open below would fail and driver_releases would be 1.
    // The counts began again at the reset, so the load in open_link is not among them.
    driver.reset();   // the forgotten load's handle closes late
    EXPECT_EQ(state->open_bus(), 0);
    lorvex::test_bus::Calls calls = state->calls();
    EXPECT_EQ(calls.driver_loads, 1);
    EXPECT_EQ(calls.driver_releases, 0);
}

class SimulatedBusTest : public LibraryStateTest {
protected:
    void SetUp() override
    {
        LibraryStateTest::SetUp();
        // Has to follow the base SetUp, which selects the test bus.
        setenv("LORVEX_BUS", "sim", 1);
    }
};

TEST_F(SimulatedBusTest, TheModuleAnswersWhenTheReplysLastBitIsOnTheWire)
{
    open_link();
    ASSERT_EQ(send(ACQUISITION), 0);
    // One microsecond short of 150 + 270 = 420, so the reply must not be there yet.
    clock.advance(419us);   // request 150 us, then the reply 270 us
    EXPECT_TRUE(announcements.empty());
    clock.advance(1us);
    EXPECT_EQ(announcements.size(), 1u);
    // 20 degrees: 819, that is 0x333.
    EXPECT_EQ(fetch(reception), (Record{8, 0x35, 0xE0, 0, 0, 0x33, 0x03, 0, 0, 0, 0, 0, 0}));
    clock.advance(1s);
    EXPECT_EQ(announcements.size(), 1u);   // the program does not hear its own frames
}

TEST_F(SimulatedBusTest, TheInputsReadBackTheOutputs)
{
    open_link();
    ASSERT_EQ(send(OUTPUT_BYTE), 0);
    // Asks for the inputs with frame 0x11F (0x23E0 is 0x11F << 5). The reply, 0x19F, carries the
    // 0x55 just written to the outputs.
    ASSERT_EQ(send({2, 0x23, 0xE0, 0, 0, 0x01, 0x61}), 0);
    clock.advance(1ms);
    EXPECT_EQ(fetch(reception), (Record{1, 0x33, 0xE0, 0, 0, 0x55}));
}

TEST_F(SimulatedBusTest, AClosedBusReceivesNothing)
{
    open_link();
    ASSERT_EQ(send(ACQUISITION), 0);
    // Past the request's 150 us and short of the reply's end at 420 us, so the close falls while
    // the reply is on the wire.
    clock.advance(200us);
    state->close_bus();
    clock.advance(1ms);
    EXPECT_TRUE(announcements.empty());
    ASSERT_EQ(state->open_bus(), 0);
    ASSERT_EQ(send(ACQUISITION), 0);
    driver.reset();
    clock.advance(1ms);
    EXPECT_TRUE(announcements.empty());
}

TEST_F(SimulatedBusTest, TheWorldStartsAtEachLoad)
{
    open_link();
    ASSERT_EQ(send(OUTPUT_BYTE), 0);
    clock.advance(1ms);
    driver.reset();
    // The same state with a new load: the 0x55 set before is gone, and the inputs read 0. The new
    // registration also replaces the handle in reception.
    open_link();
    ASSERT_EQ(send({2, 0x23, 0xE0, 0, 0, 0x01, 0x61}), 0);
    clock.advance(1ms);
    EXPECT_EQ(fetch(reception), (Record{1, 0x33, 0xE0, 0, 0, 0x00}));
}

TEST_F(SimulatedBusTest, TracesEveryFrameSentAndReceivedAsItGoes)
{
    std::string path = ::testing::TempDir() + "lorvex_state_trace.log";
    // The trace is appended to, so a file left by an earlier run would spoil the comparison.
    std::remove(path.c_str());
    setenv("LORVEX_TRACE", path.c_str(), 1);
    open_link();
    // The state was given 1'700'000'000 s as the wall time of clock zero, so the request is
    // stamped 1700000002 and its reply 420 us later.
    clock.advance(2s);
    ASSERT_EQ(send(ACQUISITION), 0);
    clock.advance(1ms);
    ASSERT_EQ(send(OUTPUT_BYTE), 0);
    Record too_long = OUTPUT_BYTE;
    too_long[0] = 9;
    send(too_long);
    state->take_frame(reply(0xAB));

    // Written through: readable before the driver is released.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(),
              "(1700000002.000000) tx 12F#0161\n"
              "(1700000002.000420) rx 1AF#3303000000000000\n"
              "(1700000002.001000) tx 51F#55\n"
              "(1700000002.001000) rx 19F#AB\n");
    driver.reset();
    std::remove(path.c_str());
}

// An adapter quick enough that its answer arrives before the send that asked for it returns.
class AnsweringAtOnce : public lorvex::BackEnd {
public:
    explicit AnsweringAtOnce(lorvex::FrameSink deliver) : deliver_(std::move(deliver)) {}
    std::optional<std::string> claim() override { return std::nullopt; }
    void release() override {}
    bool open() override { return true; }
    void close() override {}
    bool send(const Frame &) override
    {
        // The sink runs inside the state's own send, before the state learns whether the frame
        // went out, so the received frame is known before the sent one is confirmed.
        deliver_(reply(0x5A));
        return true;
    }

private:
    lorvex::FrameSink deliver_;
};

// Registered during static initialisation, under a name that LORVEX_BUS can then give; false means
// it takes no argument. The sink is moved out of the context because the back end needs it for as
// long as it lives.
const lorvex::BackEndRegistration answering_at_once{{"answering-at-once", false, [](lorvex::BackEndContext context) {
    return std::make_unique<AnsweringAtOnce>(std::move(context.deliver));
}}};

TEST_F(LibraryStateTest, AnAnswerThatOvertakesItsRequestIsTracedAfterIt)
{
    std::string path = ::testing::TempDir() + "lorvex_state_overtaking.log";
    std::remove(path.c_str());
    setenv("LORVEX_BUS", "answering-at-once", 1);
    setenv("LORVEX_TRACE", path.c_str(), 1);
    open_link();
    ASSERT_EQ(send(OUTPUT_BYTE), 0);

    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    // The clock does not move in this test, so both lines carry the same time and only their order
    // shows which was traced first.
    EXPECT_EQ(text.str(),
              "(1700000000.000000) tx 51F#55\n"
              "(1700000000.000000) rx 19F#5A\n");
    EXPECT_EQ(fetch(reception), (Record{1, 0x33, 0xE0, 0, 0, 0x5A}));
    driver.reset();
    std::remove(path.c_str());
}

// An interface that cannot be taken for want of the system's resources (a thread, a
// descriptor) throws while it is claimed.
class FailingToStart : public AnsweringAtOnce {
public:
    using AnsweringAtOnce::AnsweringAtOnce;
    std::optional<std::string> claim() override
    {
        claims++;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "reader thread");
    }
    // Static because the back end is made inside the load, where the test has no hold on the
    // object. It is raised before the throw, so failed claims count.
    static inline int claims = 0;
};

const lorvex::BackEndRegistration failing_to_start{{"failing-to-start", false, [](lorvex::BackEndContext context) {
    return std::make_unique<FailingToStart>(std::move(context.deliver));
}}};

TEST_F(LibraryStateTest, ALoadThatThrowsFailsWithOneMessageAndTheNextOneTriesAgain)
{
    setenv("LORVEX_BUS", "failing-to-start", 1);
    FailingToStart::claims = 0;
    EXPECT_EQ(state->load_driver(), nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("reader thread"), std::string::npos) << reports[0];
    EXPECT_EQ(state->load_driver(), nullptr);
    // Two claims show that the second load really tried again and was not turned away as a load on
    // top of a held driver.
    EXPECT_EQ(FailingToStart::claims, 2);
}

}  // namespace
