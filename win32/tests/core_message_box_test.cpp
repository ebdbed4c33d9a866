// Message boxes: what they show, how they close, their owner, and their nested loops.
#include "layer_test.h"

#include <string>
#include <vector>

namespace {

using w32layer::headless::MessageBoxView;
using w32layer::headless::Session;

using CoreMessageBoxTest = LayerTest;

// SEND opens a box owned by the dialog and notes what MessageBoxA returned.
void box_on_send(const char *text, const char *caption, bool owned = true)
{
    // The hook runs after this function has returned, so it captures by copy. The texts are copied
    // as pointers only and must outlive the session, as string literals do.
    fixture::script.on_command = [=](HWND dialog, int id, int) {
        if (id != fixture::SEND)
            return false;
        // This call blocks until the box closes, so the note appears only afterwards. An empty
        // list of notes therefore means that the box is still open.
        int answer = MessageBoxA(owned ? dialog : nullptr, text, caption, MB_OK);
        fixture::record.notes.push_back(std::string(text) + " returned " + std::to_string(answer));
        return true;
    };
}

// The caption of one space is kept as it is, unlike a null one. The dialog stays the main window
// while the box is open, but the focus moves to the box's OK button.
TEST_F(CoreMessageBoxTest, ShowsItsTextAndCaptionWithOneOkButton)
{
    box_on_send("Peut pas enregistrer fen\xEAtre!", " ");
    start();
    session->click_button(fixture::SEND);
    std::vector<MessageBoxView> boxes = session->message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, dialog());
    EXPECT_EQ(boxes[0].text, "Peut pas enregistrer fen\xEAtre!");
    EXPECT_EQ(boxes[0].caption, " ");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(boxes[0].buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(session->main_window(), dialog());
    EXPECT_EQ(session->focus(), GetDlgItem(boxes[0].box, IDOK));
}

TEST_F(CoreMessageBoxTest, WithoutACaptionItSaysErreur)
{
    box_on_send("Texte", nullptr);
    start();
    session->click_button(fixture::SEND);
    ASSERT_EQ(session->message_boxes().size(), 1u);
    EXPECT_EQ(session->message_boxes()[0].caption, "Erreur");
}

TEST_F(CoreMessageBoxTest, EveryWayOfClosingItPressesOk)
{
    struct Case {
        const char *name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*close)(Session &);
    };
    const Case cases[] = {
        {"OK button", [](Session &s) { s.press_ok(); }},
        {"Enter", [](Session &s) { s.press_key(VK_RETURN); }},
        {"Space on OK", [](Session &s) { s.press_key(VK_SPACE); }},
        {"Esc", [](Session &s) { s.press_key(VK_ESCAPE); }},
        {"close box", [](Session &s) { s.click_close_box(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in a session of its own, so the script and the notes start afresh; the
        // session is ended at the foot of the loop before the next reset.
        fixture::reset();
        box_on_send("Texte", "Titre");
        start();
        session->click_button(fixture::SEND);
        ASSERT_EQ(session->message_boxes().size(), 1u);
        // The handle is kept from before the closing so that `IsWindow` can be asked about it
        // afterwards.
        HWND box = session->message_boxes()[0].box;
        c.close(*session);
        EXPECT_TRUE(session->message_boxes().empty());
        EXPECT_FALSE(IsWindow(box));
        // The answer is IDOK, which is 1, even for Esc and the close box, because OK is the only
        // button.
        EXPECT_EQ(fixture::record.notes, (std::vector<std::string>{"Texte returned 1"}));
        EXPECT_TRUE(IsWindow(dialog()));  // the dialog's procedure ignored the box's IDCANCEL
        session.reset();
    }
}

TEST_F(CoreMessageBoxTest, ItsOwnerIsDisabledWhileItIsOpenAndLosesItsInput)
{
    box_on_send("Texte", "Titre");
    start();
    session->click_button(fixture::SEND);
    EXPECT_FALSE(session->is_enabled(dialog()));
    // This click and the typing go to a disabled owner and must be dropped: the single WM_COMMAND
    // counted below is the first click, which opened the box, and the text is still "abc".
    session->click_button(fixture::SEND);
    session->type_text(fixture::TEXT_EDIT, "xyz");
    EXPECT_EQ(fixture::events_of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(session->control_text(fixture::TEXT_EDIT), "abc");

    session->press_ok();
    EXPECT_TRUE(session->is_enabled(dialog()));
    EXPECT_EQ(session->focus(), control(fixture::SEND));  // back where it was
}

// Closing a box restores the owner's earlier state rather than simply enabling it. The box opens
// inside WM_INITDIALOG, so the hook is still waiting when `start` returns, and `press_ok` lets it
// go on to write its note.
TEST_F(CoreMessageBoxTest, AnOwnerDisabledBeforehandStaysDisabled)
{
    fixture::script.on_init = [](HWND dialog) {
        EnableWindow(dialog, FALSE);
        MessageBoxA(dialog, "Texte", "Titre", MB_OK);
        fixture::record.notes.push_back(IsWindowEnabled(dialog) ? "enabled" : "disabled");
    };
    start();
    session->press_ok();
    EXPECT_EQ(fixture::record.notes, (std::vector<std::string>{"disabled"}));
}

TEST_F(CoreMessageBoxTest, WithoutOwnerNoWindowIsDisabled)
{
    box_on_send("Texte", "Titre", false);
    start();
    session->click_button(fixture::SEND);
    ASSERT_EQ(session->message_boxes().size(), 1u);
    EXPECT_EQ(session->message_boxes()[0].owner, nullptr);
    EXPECT_TRUE(session->is_enabled(dialog()));
}

// The message is posted to the dialog while its command hook is blocked in `MessageBoxA`, so only
// the box's own loop can dispatch it. The lone "notified" shows that it was handled before the box
// returned, since otherwise a "returned" note would be there too.
TEST_F(CoreMessageBoxTest, ANotificationPostedWhileABoxIsOpenIsHandledInItsLoop)
{
    box_on_send("Texte", "Titre");
    fixture::script.on_posted = [](HWND, UINT message, WPARAM, LPARAM) {
        if (message == fixture::WM_TEST_NOTIFY)
            fixture::record.notes.push_back("notified");
    };
    start();
    session->click_button(fixture::SEND);
    ASSERT_TRUE(PostMessageA(dialog(), fixture::WM_TEST_NOTIFY, 0, 0));
    // The message is handled on the program thread, so the record is read only once that thread
    // has settled.
    session->settle();
    EXPECT_EQ(fixture::record.notes, (std::vector<std::string>{"notified"}));
    EXPECT_EQ(session->message_boxes().size(), 1u);
}

TEST_F(CoreMessageBoxTest, BoxesStackTheLastOpenedOnTopAndClosingFirst)
{
    box_on_send("Premier", "Titre");
    fixture::script.on_posted = [](HWND dialog, UINT message, WPARAM, LPARAM) {
        if (message != fixture::WM_TEST_NOTIFY)
            return;
        int answer = MessageBoxA(dialog, "Second", "Titre", MB_OK);
        fixture::record.notes.push_back("Second returned " + std::to_string(answer));
    };
    start();
    session->click_button(fixture::SEND);
    // The first box's loop dispatches this message, so the second `MessageBoxA` runs nested inside
    // the first. The second must return before the first can, which gives the order of the notes
    // at the end.
    PostMessageA(dialog(), fixture::WM_TEST_NOTIFY, 0, 0);
    session->settle();
    std::vector<MessageBoxView> boxes = session->message_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Premier");
    EXPECT_EQ(boxes[1].text, "Second");

    // OK goes to the top box, "Second". The owner was already disabled when that box opened, so
    // closing it leaves the owner disabled until "Premier" closes as well.
    session->press_ok();
    ASSERT_EQ(session->message_boxes().size(), 1u);
    EXPECT_EQ(session->message_boxes()[0].text, "Premier");
    EXPECT_FALSE(session->is_enabled(dialog()));  // the first box still holds it
    session->press_ok();
    EXPECT_TRUE(session->message_boxes().empty());
    EXPECT_TRUE(session->is_enabled(dialog()));
    EXPECT_EQ(fixture::record.notes, (std::vector<std::string>{"Second returned 1", "Premier returned 1"}));
}

TEST_F(CoreMessageBoxTest, WmQuitEndsTheBoxThenTheDialogAndReachesTheProgramsLoop)
{
    box_on_send("Texte", "Titre");
    // The dialog's destruction must not post a quit message of its own, so that the exit code can
    // only come from `PostQuitMessage(3)`.
    fixture::script.quit_on_destroy = false;
    fixture::script.on_posted = [](HWND, UINT message, WPARAM, LPARAM) {
        if (message == fixture::WM_TEST_NOTIFY)
            PostQuitMessage(3);
    };
    start();
    session->click_button(fixture::SEND);
    PostMessageA(dialog(), fixture::WM_TEST_NOTIFY, 0, 0);
    session->settle();
    // WM_QUIT travels outwards through three loops: the box returns 0 instead of IDOK,
    // `DialogBoxParamA` returns 0, and the program's own loop ends with 3. The recorded dialog
    // result starts at -2, so the 0 below proves that the call did return.
    EXPECT_EQ(fixture::record.notes, (std::vector<std::string>{"Texte returned 0"}));
    EXPECT_EQ(fixture::record.dialog_result, 0);  // ended without EndDialog
    EXPECT_EQ(fixture::record.events.back().message, static_cast<UINT>(WM_DESTROY));
    ASSERT_TRUE(session->finished());
    EXPECT_EQ(session->exit_code(), 3);
}

TEST_F(CoreMessageBoxTest, OnlyBoxesWithOkAloneAreShown)
{
    fixture::script.on_init = [](HWND dialog) {
        SetLastError(0);
        int answer = MessageBoxA(dialog, "Texte", "Titre", 0x00000001 /* OK and Cancel */);
        fixture::record.notes.push_back(std::to_string(answer) + " " + std::to_string(GetLastError()));
    };
    // The capture surrounds `start`, because the box is requested while the dialog is being
    // initialised.
    testing::internal::CaptureStderr();
    start();
    std::string said = testing::internal::GetCapturedStderr();
    // The answer 0 means that no box was shown, and 87 is ERROR_INVALID_PARAMETER.
    EXPECT_EQ(fixture::record.notes, (std::vector<std::string>{"0 87"}));
    EXPECT_NE(said.find("MB_OK"), std::string::npos) << said;
    EXPECT_TRUE(session->message_boxes().empty());
}

}  // namespace
