// The layer's clock: call_at and Sleep on the virtual clock, and the real clock's timer.
#include "layer_test.h"

#include <w32layer/clock.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using w32layer::call_at;
using w32layer::Micros;

using CoreRealClockTest = LayerTest;

// Offset from WM_USER, the range Windows leaves to programs, so the tick cannot be taken for a
// system message such as WM_COMMAND.
constexpr UINT WM_TEST_TICK = WM_USER + 7;

struct Ran {
    std::string name;
    Micros at;
    std::thread::id thread;
};
std::vector<Ran> ran;  // written by whichever thread runs the actions, read once settled

std::function<void()> note(std::string name)
{
    // The clock and the thread are read when the action runs, not when it is asked for. The name
    // is captured by value because the action outlives this call.
    return [name] { ran.push_back({name, w32layer::now(), std::this_thread::get_id()}); };
}

std::vector<std::string> names()
{
    std::vector<std::string> result;
    for (const Ran &r : ran)
        result.push_back(r.name);
    return result;
}

class CoreVirtualClockTest : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        // The list is global, so without this a test would also see the actions of the one before
        // it.
        ran.clear();
    }
};

TEST_F(CoreVirtualClockTest, StartsAtZeroAndActionsRunInTimeOrderTiesInTheOrderAsked)
{
    start();
    EXPECT_EQ(session->now(), 0us);
    call_at(30ms, note("c"));
    call_at(10ms, note("a1"));
    call_at(20ms, note("b"));
    call_at(10ms, note("a2"));
    // From 0 this reaches 25ms: the two actions at 10ms and the one at 20ms run, and the one at
    // 30ms stays pending until the next advance, to 35ms. Each action reads its own due time from
    // the clock, not the time the advance is heading for.
    session->advance(25ms);
    EXPECT_EQ(names(), (std::vector<std::string>{"a1", "a2", "b"}));
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[0].at, 10ms);
    EXPECT_EQ(ran[1].at, 10ms);
    EXPECT_EQ(ran[2].at, 20ms);
    EXPECT_EQ(session->now(), 25ms);
    session->advance(10ms);
    EXPECT_EQ(names(), (std::vector<std::string>{"a1", "a2", "b", "c"}));
    EXPECT_EQ(ran[3].at, 30ms);
    EXPECT_EQ(session->now(), 35ms);
}

TEST_F(CoreVirtualClockTest, AnActionDueNowRunsOnTheProgramThreadWithoutTimePassing)
{
    start();
    // The clock stands at 0, so this due time is -1ms. A past time is accepted and keeps its place
    // ahead of the action due at 0.
    call_at(session->now() - 1ms, note("late"));
    call_at(session->now(), note("now"));
    session->settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"late", "now"}));
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0].thread, fixture::record.program_thread);
    EXPECT_EQ(session->now(), 0us);
}

TEST_F(CoreVirtualClockTest, AdvanceLetsTheProgramHandleWhatEachActionPostsBeforeTimeMovesOn)
{
    // The follow-up is timed from the moment the handler runs, so 15ms and 25ms below show that
    // each tick was handled at 10ms and 20ms. Ticks handled only after the whole advance would ask
    // for times past 1s, and nothing would have run.
    fixture::script.on_posted = [](HWND, UINT message, WPARAM, LPARAM) {
        if (message == WM_TEST_TICK)
            call_at(w32layer::now() + 5ms, note("asked by the handler"));
    };
    start();
    HWND target = dialog();
    for (Micros at : {10ms, 20ms})
        call_at(at, [target] { PostMessageA(target, WM_TEST_TICK, 0, 0); });
    session->advance(1s);

    std::vector<fixture::Event> ticks = fixture::events_of(WM_TEST_TICK);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].at, 10ms);
    EXPECT_EQ(ticks[1].at, 20ms);
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0].at, 15ms);
    EXPECT_EQ(ran[1].at, 25ms);
    EXPECT_EQ(session->now(), 1s);
}

TEST_F(CoreVirtualClockTest, SleepMovesTheClockRunningDueActionsWhoseMessagesWaitForTheHandler)
{
    fixture::script.on_command = [](HWND dialog, int id, int) {
        if (id != fixture::SEND)
            return false;
        // The command arrives at 0, so this falls due halfway through the Sleep below and runs on
        // the program's own thread, inside that call. The message it posts has to wait until this
        // handler returns, at 1000ms.
        call_at(w32layer::now() + 500ms, [dialog] {
            note("posting")();
            PostMessageA(dialog, WM_TEST_TICK, 0, 0);
        });
        Sleep(1000);
        note("woke")();
        return true;
    };
    start();
    session->click_button(fixture::SEND);

    EXPECT_EQ(names(), (std::vector<std::string>{"posting", "woke"}));
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0].at, 500ms);
    EXPECT_EQ(ran[0].thread, fixture::record.program_thread);
    EXPECT_EQ(ran[1].at, 1000ms);
    std::vector<fixture::Event> ticks = fixture::events_of(WM_TEST_TICK);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].at, 1000ms);  // handled once the sleeping handler had returned
    EXPECT_EQ(session->now(), 1000ms);
}

TEST_F(CoreVirtualClockTest, AnActionMayAskForFurtherActions)
{
    start();
    call_at(10ms, [] {
        note("first")();
        // Due at the very time being run, 10ms, and still served by the same advance before the
        // clock goes on to 11ms.
        call_at(w32layer::now(), note("same time"));
        call_at(w32layer::now() + 1ms, note("later"));
    });
    session->advance(20ms);
    EXPECT_EQ(names(), (std::vector<std::string>{"first", "same time", "later"}));
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[1].at, 10ms);
    EXPECT_EQ(ran[2].at, 11ms);
}

TEST_F(CoreVirtualClockTest, ANewSessionDropsTheLastOnesActions)
{
    start();
    call_at(10ms, note("left over"));
    session.reset();
    start();
    // Goes well past the 10ms of the dropped action, which would show up in the list had it
    // survived the first session.
    session->advance(1s);
    EXPECT_TRUE(ran.empty());
}

TEST_F(CoreRealClockTest, TheRealClockRunsActionsOnATimerThreadAtTheirTime)
{
    session = std::make_unique<w32layer::headless::Session>(fixture::program, w32layer::ClockKind::real_clock);
    std::promise<std::pair<Micros, std::thread::id>> done;
    Micros asked = w32layer::now();
    // The promise carries the time and thread across to the test thread, which waits on the future
    // instead of settling a session.
    call_at(asked + 2ms, [&done] { done.set_value({w32layer::now(), std::this_thread::get_id()}); });
    std::future<std::pair<Micros, std::thread::id>> result = done.get_future();
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
    auto [at, thread] = result.get();
    // Only a lower bound is checked, since a loaded machine may run the timer late but it must not
    // run early.
    EXPECT_GE(at, asked + 2ms);
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_NE(thread, fixture::record.program_thread);
}

TEST_F(CoreRealClockTest, OnTheRealClockSleepTakesRealTime)
{
    session = std::make_unique<w32layer::headless::Session>(fixture::program, w32layer::ClockKind::real_clock);
    auto before = std::chrono::steady_clock::now();
    Micros clock_before = w32layer::now();
    Sleep(5);
    // The steady clock shows that real time went by, and the layer's clock that it kept pace.
    EXPECT_GE(std::chrono::steady_clock::now() - before, 5ms);
    EXPECT_GE(w32layer::now() - clock_before, 5ms);
}

}  // namespace
