// The headless session itself: starting, settling, ending, and the user's aim.
#include "layer_test.h"

#include <stdexcept>

namespace {

using w32layer::headless::Session;

using HeadlessSessionTest = LayerTest;

// Notes how each argument arrived, so the test can check what a session passes to an entry point.
// A null command line and a non-empty one give the same note, "command line"; only a pointer to an
// empty string gives the other.
int WINAPI returns_nine(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    fixture::record.notes.push_back(instance ? "instance" : "no instance");
    fixture::record.notes.push_back(previous ? "previous" : "no previous");
    fixture::record.notes.push_back(command_line && !*command_line ? "empty command line" : "command line");
    fixture::record.notes.push_back(show ? "shown" : "hidden");
    return 9;
}

TEST_F(HeadlessSessionTest, AProgramThatReturnsAtOnceHasFinishedWithItsCode)
{
    // A local session, because start() would run the fixture's program instead of this one.
    Session program(returns_nine);
    ASSERT_TRUE(program.finished());
    EXPECT_EQ(program.exit_code(), 9);
    EXPECT_EQ(program.main_window(), nullptr);
    EXPECT_EQ(fixture::record.notes,
              (std::vector<std::string>{"instance", "no previous", "empty command line", "shown"}));
}

TEST_F(HeadlessSessionTest, TheExitCodeIsOnlyKnownOnceTheProgramHasEnded)
{
    start();
    EXPECT_FALSE(session->finished());
    EXPECT_THROW(session->exit_code(), std::logic_error);
}

TEST_F(HeadlessSessionTest, EndingTheSessionEndsAProgramInsideABox)
{
    fixture::script.quit_on_destroy = false;
    fixture::script.on_init = [](HWND dialog) {
        fixture::record.notes.push_back("box " + std::to_string(MessageBoxA(dialog, "Texte", "Titre", MB_OK)));
    };
    start();
    // start() has returned although on_init is still inside MessageBoxA, so the program is held in
    // the box here.
    ASSERT_EQ(session->message_boxes().size(), 1u);
    // Destroying the session makes the open MessageBoxA return 0, which is not a button's id, and
    // lets on_init write its note before reset() returns.
    session.reset();
    EXPECT_EQ(fixture::record.notes, (std::vector<std::string>{"box 0"}));
    EXPECT_EQ(fixture::record.dialog_result, 0);
    EXPECT_EQ(fixture::record.events.back().message, static_cast<UINT>(WM_DESTROY));
}

TEST_F(HeadlessSessionTest, ANewSessionStartsWithoutTheLastOnesWindows)
{
    start();
    HWND first = dialog();
    // The session goes before the fixture's record is cleared: a program that is being ended still
    // writes notes and events.
    session.reset();
    fixture::reset();
    start();
    // The old handle is kept only as a value. It must name no window now, and the new dialog must
    // not be given the same value again.
    EXPECT_FALSE(IsWindow(first));
    EXPECT_NE(dialog(), first);
    EXPECT_EQ(session->now(), std::chrono::microseconds(0));
}

TEST_F(HeadlessSessionTest, AimingAtWhatIsNotThereIsTheTestsMistake)
{
    fixture::script.dialog = fixture::SIMPLE;  // no close box
    start();
    // No control has the id 77 and no window has the handle 0x4242, so each call must throw rather
    // than do nothing.
    EXPECT_THROW(session->click_button(77), std::invalid_argument);
    EXPECT_THROW(session->type_text(77, "x"), std::invalid_argument);
    EXPECT_THROW(session->control_text(77), std::invalid_argument);
    EXPECT_THROW(session->press_ok(), std::invalid_argument);
    EXPECT_THROW(session->click_close_box(), std::invalid_argument);
    EXPECT_THROW(session->window_text(reinterpret_cast<HWND>(0x4242)), std::invalid_argument);
    EXPECT_THROW(session->is_enabled(reinterpret_cast<HWND>(0x4242)), std::invalid_argument);
    EXPECT_THROW(session->controls(reinterpret_cast<HWND>(0x4242)), std::invalid_argument);
}

TEST_F(HeadlessSessionTest, KeysGoToTheFocusedControlOfTheActiveWindow)
{
    start();
    // Typing an empty text moves the focus to the edit and leaves its "abc" as it was.
    session->type_text(fixture::TEXT_EDIT, "");
    ASSERT_EQ(session->focus(), control(fixture::TEXT_EDIT));
    // press_key takes keys, not characters: 'X' without shift types "x", and 'Y' with shift types
    // "Y".
    session->press_key('X');
    session->press_key('Y', w32layer::headless::Modifier::shift);
    session->press_key('7');
    EXPECT_EQ(session->control_text(fixture::TEXT_EDIT), "abcxY7");
}

// A person's program on the real clock may be busy for longer than a test would wait: the
// session hands back to the person and leaves the program running.
TEST_F(HeadlessSessionTest, OnTheRealClockAProgramBusyPastTheWaitIsLeftRunning)
{
    fixture::script.on_command = [](HWND, int id, int) {
        if (id != fixture::SEND)
            return false;
        // 10.5 real seconds, so this test is slow by design. The click must return before the
        // sleep ends, and settle() then waits for the rest.
        Sleep(10500);
        fixture::record.notes.push_back("done");
        return true;
    };
    Session program(fixture::program, w32layer::ClockKind::real_clock);
    program.click_button(fixture::SEND);
    EXPECT_FALSE(program.finished());
    program.settle();
    EXPECT_EQ(fixture::record.notes, std::vector<std::string>{"done"});
}

}  // namespace
