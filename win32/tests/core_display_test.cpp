// The seam of a front end that draws: when it is told to look again, what it reads, and how
// the keys it hands in are aimed and translated.
#include "layer_test.h"

#include <w32layer/display.h>

#include <poll.h>

namespace {

namespace display = w32layer::display;

using CoreDisplayTest = LayerTest;

bool readable(int fd)
{
    pollfd ready{fd, POLLIN, 0};
    return poll(&ready, 1, 0) == 1;
}

void key_down(WPARAM key, std::optional<char> typed)
{
    display::post_key(WM_KEYDOWN, key, 1, typed);
    display::post_key(WM_KEYUP, key, static_cast<LPARAM>(0xC0000001), std::nullopt);
}

TEST_F(CoreDisplayTest, TheFrontEndIsToldToLookAgainOnlyAfterTheProgramHasHandledSomething)
{
    start();
    EXPECT_TRUE(readable(display::changes_fd()));  // the dialog has just been shown
    display::changes_seen();
    session->advance(std::chrono::seconds(10));
    EXPECT_FALSE(readable(display::changes_fd()));  // idle: nothing to show anew

    session->type_text(fixture::TEXT_EDIT, "d");
    EXPECT_TRUE(readable(display::changes_fd()));
    display::changes_seen();
    EXPECT_FALSE(readable(display::changes_fd()));
}

TEST_F(CoreDisplayTest, TheWindowsShowTheirControlsTheFocusAndWhichOneTakesTheKeys)
{
    fixture::script.on_init = [](HWND dialog) { MessageBoxA(dialog, "Texte", "Titre", MB_OK); };
    start();
    std::vector<display::WindowState> windows = display::windows();
    ASSERT_EQ(windows.size(), 2u);
    const display::WindowState &dialog = windows[0], &box = windows[1];
    EXPECT_EQ(dialog.text, "Essai");
    EXPECT_FALSE(dialog.message_box);
    EXPECT_FALSE(dialog.active);
    EXPECT_EQ(dialog.style & WS_DISABLED, static_cast<DWORD>(WS_DISABLED));
    ASSERT_EQ(dialog.controls.size(), 8u);
    EXPECT_EQ(dialog.controls[5].text, "R\xE9" "ception");
    EXPECT_EQ(dialog.controls[5].class_name, "STATIC");

    EXPECT_TRUE(box.message_box);
    EXPECT_TRUE(box.active);
    EXPECT_EQ(box.owner, dialog.handle);
    EXPECT_EQ(box.text, "Titre");
    EXPECT_EQ(box.focus, GetDlgItem(box.handle, IDOK));
}

TEST_F(CoreDisplayTest, KeysTypedAheadGoToTheControlFocusedWhenTheProgramTakesThem)
{
    start();
    HWND edit = control(fixture::TEXT_EDIT);
    ASSERT_NE(session->focus(), edit);
    // Posted together, before the program has taken the click that moves the focus.
    w32layer::front_end::mouse_button(edit, w32layer::MouseButton::left, true, POINT{1, 1});
    w32layer::front_end::mouse_button(edit, w32layer::MouseButton::left, false, POINT{1, 1});
    key_down('5', '5');
    session->settle();
    EXPECT_EQ(session->control_text(fixture::TEXT_EDIT), "abc5");
    EXPECT_EQ(session->control_text(fixture::NUMBER_EDIT), "");
}

TEST_F(CoreDisplayTest, AKeyTypesWhatTheUsersKeyboardLayoutMakesOfIt)
{
    const struct {
        WPARAM key;
        std::optional<char> typed;
        const char *text;
    } cases[] = {
        {0xBE, '.', "abc."},        // the period key, which has no character of its own here
        {'2', '\xE9', "abc\xE9"},   // a French keyboard's 2 key types é
        {'A', 'A', "abcA"},         // with Shift or Caps Lock
        {'A', '\0', "abc"},         // a key that types nothing (with Ctrl)
        {'A', std::nullopt, "abca"},  // nothing said: the key's own character
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        session.reset();
        fixture::reset();
        start();
        session->click_button(fixture::TEXT_EDIT);
        key_down(c.key, c.typed);
        session->settle();
        EXPECT_EQ(session->control_text(fixture::TEXT_EDIT), c.text);
    }
}

}  // namespace
