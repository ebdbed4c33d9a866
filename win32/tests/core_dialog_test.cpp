// The dialog manager: templates, keys, focus and the ways a dialog ends.
#include "layer_test.h"

#include <w32layer/client_area.h>

#include <string>
#include <vector>

namespace {

using w32layer::headless::ControlView;
using w32layer::headless::Modifier;

using CoreDialogTest = LayerTest;

TEST_F(CoreDialogTest, CreatesTheTemplatesControlsWithTheirIdsTextsStylesAndPixelRectangles)
{
    struct Expected {
        int id;
        const char *class_name;
        // Non-ASCII letters are single bytes, with E9 for é. Where the next letter is also a hex
        // digit, as in "D\xE9" "faut", the literal is split, or the escape would swallow it.
        const char *text;
        // The bits that matter to the later tests are WS_VISIBLE (0x10000000), WS_DISABLED
        // (0x08000000) and WS_TABSTOP (0x00010000). Control 15 lacks the first and control 16 has
        // the second, so although both are tab stops the Tab key must pass them by.
        DWORD style;
        // Across, pixels are units times 6/4, so 40 units give 60. Down, they are units times
        // 13/8, so 8 units give 13.
        RECT rect;  // dialog units at 6 x 13 pixels to the unit's 4 x 8
    };
    const Expected expected[] = {
        {10, "EDIT", "", 0x50812080, {60, 8, 120, 28}},
        {11, "EDIT", "abc", 0x50810080, {60, 33, 150, 53}},
        {12, "BUTTON", "Envoyer", 0x50010000, {165, 8, 225, 31}},
        {13, "BUTTON", "D\xE9" "faut", 0x50010001, {165, 36, 225, 59}},
        {14, "BUTTON", "Groupe", 0x50000007, {3, 65, 228, 130}},
        {0xFFFF, "STATIC", "R\xE9" "ception", 0x50020000, {6, 11, 57, 24}},
        {15, "BUTTON", "Cach\xE9", 0x40010000, {15, 81, 75, 104}},
        {16, "BUTTON", "Gris\xE9", 0x58010000, {90, 81, 150, 104}},
    };
    start();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(session->window_text(dialog()), "Essai");
    std::vector<ControlView> controls = session->controls(dialog());
    // Stops the test here on a wrong count, since the loop indexes both lists together.
    ASSERT_EQ(controls.size(), std::size(expected));
    for (std::size_t i = 0; i < controls.size(); i++) {
        const ControlView &c = controls[i];
        const Expected &e = expected[i];
        SCOPED_TRACE(e.id);
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.class_name, e.class_name);
        EXPECT_EQ(c.text, e.text);
        EXPECT_EQ(c.style, e.style);
        EXPECT_EQ(c.rect.left, e.rect.left);
        EXPECT_EQ(c.rect.top, e.rect.top);
        EXPECT_EQ(c.rect.right, e.rect.right);
        EXPECT_EQ(c.rect.bottom, e.rect.bottom);
        // Holds because no id occurs twice in the template; the static's 0xFFFF is looked up like
        // the others.
        EXPECT_EQ(GetDlgItem(dialog(), c.id), c.control);
    }
}

TEST_F(CoreDialogTest, InitDialogGetsTheFirstTabStopAndTheParameter)
{
    fixture::script.init_param = 0x1234;
    start();
    std::vector<fixture::Event> init = fixture::events_of(WM_INITDIALOG);
    ASSERT_EQ(init.size(), 1u);
    // The wparam of WM_INITDIALOG is the control that gets the focus if the procedure returns
    // TRUE.
    EXPECT_EQ(reinterpret_cast<HWND>(init[0].wparam), control(fixture::NUMBER_EDIT));
    EXPECT_EQ(init[0].lparam, 0x1234);
    EXPECT_EQ(fixture::record.events.front().message, static_cast<UINT>(WM_INITDIALOG));
}

TEST_F(CoreDialogTest, InitDialogReturningTrueFocusesTheFirstTabStop)
{
    for (bool focus_first : {false, true}) {
        SCOPED_TRACE(focus_first);
        // The script has to be set between this reset and start(), because WM_INITDIALOG is
        // handled during start().
        fixture::reset();
        fixture::script.focus_first = focus_first;
        start();
        // When the procedure returns FALSE and sets no focus itself, the dialog window keeps it.
        // The Tab and Enter tests begin from that state.
        EXPECT_EQ(session->focus(), focus_first ? control(fixture::NUMBER_EDIT) : dialog());
        session.reset();
    }
}

TEST_F(CoreDialogTest, EscAndTheCloseBoxAskForIdcancelAndAnIgnoringDialogStaysOpen)
{
    struct Case {
        const char *name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*act)(w32layer::headless::Session &);
        std::vector<UINT> messages;  // what the dialog procedure receives
    };
    // Esc becomes the command directly, while the close box first sends WM_CLOSE, which turns into
    // the same command when the procedure leaves it unhandled.
    const Case cases[] = {
        {"Esc", [](auto &s) { s.press_key(VK_ESCAPE); }, {WM_COMMAND}},
        {"close box", [](auto &s) { s.click_close_box(); }, {WM_CLOSE, WM_COMMAND}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fixture::reset();
        start();
        // Drops WM_INITDIALOG and whatever else start() caused, so that the list holds only what
        // the act produced.
        fixture::record.events.clear();
        c.act(*session);
        std::vector<UINT> messages;
        for (const fixture::Event &event : fixture::record.events)
            messages.push_back(event.message);
        EXPECT_EQ(messages, c.messages);
        std::vector<fixture::Event> commands = fixture::events_of(WM_COMMAND);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].wparam, MAKEWPARAM(IDCANCEL, BN_CLICKED));
        // No control is named as the sender, unlike a click on a button, which passes the button's
        // handle.
        EXPECT_EQ(commands[0].lparam, 0);
        EXPECT_TRUE(IsWindow(dialog()));
        EXPECT_FALSE(session->finished());
        // The value the record holds while the dialog is still running.
        EXPECT_EQ(fixture::record.dialog_result, -2);
        session.reset();
    }
}

TEST_F(CoreDialogTest, EnterSendsTheFocusedPushButtonElseTheDefaultButtonElseIdok)
{
    struct Case {
        int dialog;
        int tabs;  // Tab presses before Enter
        int command;
    };
    // Three tabs in the main dialog pass the number edit and the text edit and land on the Send
    // button, which then takes precedence over the default button.
    const Case cases[] = {
        {fixture::MAIN, 0, fixture::DEFAULT},   // no focus: the default button
        {fixture::MAIN, 1, fixture::DEFAULT},   // an edit has the focus
        {fixture::MAIN, 3, fixture::SEND},      // a push button has the focus
        {fixture::SIMPLE, 0, IDOK},             // no default button
        {fixture::SIMPLE, 1, IDOK},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.dialog << " after " << c.tabs << " tabs");
        fixture::reset();
        fixture::script.dialog = c.dialog;
        start();
        for (int i = 0; i < c.tabs; i++)
            session->press_key(VK_TAB);
        // The tabs are over, so the single command counted below has to come from Enter.
        fixture::record.events.clear();
        session->press_key(VK_RETURN);
        std::vector<fixture::Event> commands = fixture::events_of(WM_COMMAND);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].wparam, MAKEWPARAM(c.command, BN_CLICKED));
        EXPECT_EQ(commands[0].lparam, 0);
        EXPECT_FALSE(session->finished());
        session.reset();
    }
}

TEST_F(CoreDialogTest, TabAndShiftTabMoveAmongVisibleEnabledTabStopsWrappingRound)
{
    struct Step {
        Modifier modifier;
        int focused;
    };
    // Each step starts from the focus the one before it left, so the order matters. The first Tab
    // has no focused control to start from and takes the first stop. The fifth wraps from the last
    // of the four usable stops to the first, and the sixth goes back across the same edge.
    const Step forwards[] = {
        {Modifier::none, fixture::NUMBER_EDIT}, {Modifier::none, fixture::TEXT_EDIT},
        {Modifier::none, fixture::SEND},        {Modifier::none, fixture::DEFAULT},
        {Modifier::none, fixture::NUMBER_EDIT}, {Modifier::shift, fixture::DEFAULT},
        {Modifier::shift, fixture::SEND},       {Modifier::shift, fixture::TEXT_EDIT},
    };
    start();
    for (const Step &step : forwards) {
        session->press_key(VK_TAB, step.modifier);
        EXPECT_EQ(session->focus(), control(step.focused)) << "expected " << step.focused;
    }
}

TEST_F(CoreDialogTest, ShiftTabWithoutFocusStartsFromTheLastTabStop)
{
    start();
    session->press_key(VK_TAB, Modifier::shift);
    // The last usable stop: the hidden and greyed buttons come later in the template but cannot
    // take the focus.
    EXPECT_EQ(session->focus(), control(fixture::DEFAULT));
}

TEST_F(CoreDialogTest, AClickOrSpaceOnAPushButtonSendsBnClickedFromIt)
{
    start();
    session->click_button(fixture::SEND);
    EXPECT_EQ(session->focus(), control(fixture::SEND));
    // From Send, the first Tab reaches the default button and the second wraps to the number edit.
    // Shift+Tab then returns to the default button, so Space presses a different button from the
    // one clicked.
    for (int i = 0; i < 2; i++)
        session->press_key(VK_TAB);
    EXPECT_EQ(session->focus(), control(fixture::NUMBER_EDIT));
    session->press_key(VK_TAB, Modifier::shift);
    session->press_key(VK_SPACE);

    std::vector<fixture::Event> commands = fixture::events_of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].wparam, MAKEWPARAM(fixture::SEND, BN_CLICKED));
    // The lparam tells a real button press from the commands made by Esc and Enter, which carry
    // zero.
    EXPECT_EQ(commands[0].lparam, reinterpret_cast<LPARAM>(control(fixture::SEND)));
    EXPECT_EQ(commands[1].wparam, MAKEWPARAM(fixture::DEFAULT, BN_CLICKED));
    EXPECT_EQ(commands[1].lparam, reinterpret_cast<LPARAM>(control(fixture::DEFAULT)));
}

TEST_F(CoreDialogTest, APressReleasedOffTheButtonSendsNothing)
{
    start();
    HWND send = control(fixture::SEND);
    RECT rect;
    GetClientRect(send, &rect);
    // Points are in the button's own client coordinates. A rectangle's right and bottom edges lie
    // outside it, so the first two points miss by one pixel, as do the two with -1; the last is
    // far away.
    const POINT off_it[] = {{rect.right, 3}, {3, rect.bottom}, {-1, 3}, {3, -1}, {400, 300}};
    for (POINT point : off_it) {
        w32layer::front_end::mouse_button(send, w32layer::MouseButton::left, true, POINT{3, 3});
        // Lets the button take the press before the release arrives.
        session->settle();
        w32layer::front_end::mouse_button(send, w32layer::MouseButton::left, false, point);
        session->settle();
    }
    EXPECT_TRUE(fixture::events_of(WM_COMMAND).empty());
    w32layer::front_end::mouse_button(send, w32layer::MouseButton::left, true, POINT{3, 3});
    session->settle();
    // The last pixel inside, at the corner opposite the press. The one command counted below also
    // shows that the cancelled presses left nothing behind to block a proper click.
    w32layer::front_end::mouse_button(send, w32layer::MouseButton::left, false, POINT{rect.right - 1, rect.bottom - 1});
    session->settle();
    EXPECT_EQ(fixture::events_of(WM_COMMAND).size(), 1u);
}

TEST_F(CoreDialogTest, ClicksOnDisabledOrGroupControlsSendNothing)
{
    start();
    session->click_button(fixture::GRAYED);
    session->click_button(fixture::GROUP);
    EXPECT_TRUE(fixture::events_of(WM_COMMAND).empty());
}

TEST_F(CoreDialogTest, EndDialogIsTheOnlyWayOutAndItsResultIsReturned)
{
    // Only Send ends the dialog. The commands from Esc, the close box and Enter, which with no
    // focus means the default button, are returned as unhandled.
    fixture::script.on_command = [](HWND dialog, int id, int) {
        if (id != fixture::SEND)
            return false;
        EndDialog(dialog, 42);
        return true;
    };
    start();
    session->press_key(VK_ESCAPE);
    session->click_close_box();
    session->press_key(VK_RETURN);
    EXPECT_TRUE(IsWindow(dialog()));
    EXPECT_EQ(fixture::record.dialog_result, -2);

    // Kept so that the window can still be asked about after it has been destroyed.
    HWND ended = dialog();
    session->click_button(fixture::SEND);
    EXPECT_EQ(fixture::record.dialog_result, 42);
    EXPECT_FALSE(IsWindow(ended));
    EXPECT_EQ(fixture::record.events.back().message, static_cast<UINT>(WM_DESTROY));
    ASSERT_TRUE(session->finished());  // WM_DESTROY posted the quit message
    EXPECT_EQ(session->exit_code(), 0);
}

TEST_F(CoreDialogTest, EndDialogDuringInitDialogEndsItBeforeItRuns)
{
    // EndDialog is called before the dialog's message loop has begun. The result 7 must still be
    // returned, and the procedure sees nothing between WM_INITDIALOG and WM_DESTROY.
    fixture::script.on_init = [](HWND dialog) { EndDialog(dialog, 7); };
    start();
    EXPECT_EQ(fixture::record.dialog_result, 7);
    std::vector<UINT> messages;
    for (const fixture::Event &event : fixture::record.events)
        messages.push_back(event.message);
    EXPECT_EQ(messages, (std::vector<UINT>{WM_INITDIALOG, WM_DESTROY}));
    EXPECT_TRUE(session->finished());
}

TEST_F(CoreDialogTest, EndingTheDialogDestroysItsControls)
{
    HWND number = nullptr;
    // The handle is fetched while the control still exists, and stored outside the handler for the
    // check that follows the dialog's end.
    fixture::script.on_command = [&number](HWND dialog, int id, int) {
        if (id != fixture::SEND)
            return false;
        number = GetDlgItem(dialog, fixture::NUMBER_EDIT);
        EndDialog(dialog, 1);
        return true;
    };
    start();
    session->click_button(fixture::SEND);
    ASSERT_NE(number, nullptr);
    EXPECT_FALSE(IsWindow(number));
}

TEST_F(CoreDialogTest, TemplatesAreFoundByNameInAnyCaseOrByNumberSign)
{
    struct Case {
        const char *name;
        const char *caption;
    };
    // A leading number sign means that the digits after it are the resource's ordinal, so "#200"
    // finds template 200. The other two spellings must find the same named template.
    const Case cases[] = {{"NAMED", "Nomm\xE9"}, {"Named", "Nomm\xE9"}, {"#200", "Simple"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fixture::reset();
        fixture::script.dialog_name = c.name;
        start();
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(session->window_text(dialog()), c.caption);
        session.reset();
    }
}

TEST_F(CoreDialogTest, AnInstanceOfNullIsTheProgramsToo)
{
    fixture::script.null_instance = true;
    start();
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(fixture::record.dialog_result, -2);  // still open
}

TEST_F(CoreDialogTest, AMissingTemplateOrAnUnknownClassFailsWithMinusOneAndSaysWhy)
{
    struct Case {
        int dialog;
        const char *said;
    };
    // The message has to name the culprit: the number of the template that was not found, or the
    // window class that is not known.
    const Case cases[] = {
        {fixture::MISSING, "999"},
        {fixture::UNKNOWN_CLASS, "LISTBOX"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialog);
        fixture::reset();
        fixture::script.dialog = c.dialog;
        // Has to begin before start(), during which the failure is reported. The text is collected
        // before any check because googletest allows only one capture of stderr at a time.
        testing::internal::CaptureStderr();
        start();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(fixture::record.dialog_result, -1);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(dialog(), nullptr);
        // The failure comes before any message is sent, so the dialog procedure never sees even
        // WM_INITDIALOG.
        EXPECT_TRUE(fixture::record.events.empty());
        session.reset();
    }
}

TEST_F(CoreDialogTest, ASecondModalDialogDisablesItsOwnerUntilJustBeforeItIsDestroyed)
{
    INT_PTR second_result = 0;
    fixture::script.on_command = [&second_result](HWND dialog, int id, int) {
        if (id != fixture::SEND)
            return false;
        // Runs the second dialog inside the first one's command handler, and returns only once the
        // second has ended. Until then second_result stays 0, while the session goes on clicking
        // in the nested dialog.
        second_result = fixture::open_second_dialog(dialog);
        return true;
    };
    start();
    HWND first = dialog();
    session->click_button(fixture::SEND);
    EXPECT_FALSE(session->is_enabled(first));
    session->click_button(fixture::SEND);  // lost: the owner is disabled
    // Only the click that opened the second dialog has arrived; another would have opened a third.
    EXPECT_EQ(fixture::events_of(WM_COMMAND).size(), 1u);

    // Ends the second dialog with its own id as the result, which lets the first dialog's waiting
    // handler finish.
    session->click_button(fixture::CLOSE_SECOND);
    EXPECT_EQ(second_result, fixture::CLOSE_SECOND);
    EXPECT_EQ(fixture::record.notes, (std::vector<std::string>{"owner enabled"}));
    EXPECT_TRUE(session->is_enabled(first));
}

}  // namespace
