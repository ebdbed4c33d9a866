// Edits and window texts: typing, ES_NUMBER, EN_CHANGE, and reading texts into bounded buffers.
#include "layer_test.h"

#include "edit_typing.h"
#include "text_copy.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using CoreEditTest = LayerTest;

// Each row is one typed byte applied to a text: `text_after_typing` gives the whole new text, or
// nothing when the key changes nothing. Backspace shows why the two must stay apart: on "ab" it
// gives "a", while on an empty text it gives `nullopt` and not an empty string. ES_NUMBER narrows
// the printable characters to digits but still lets backspace through, so "12" becomes "1".
TEST(CoreEditTypingTest, InsertsPrintablesAtTheEndDeletesWithBackspaceAndHonoursEsNumber)
{
    struct Case {
        const char *text;
        DWORD style;
        unsigned char typed;
        // `nullopt` stands for a refused key; a present value is a change, even if the new text
        // were empty.
        std::optional<std::string> after;
    };
    const Case cases[] = {
        {"ab", ES_LEFT, 'c', "abc"},
        {"ab", ES_LEFT, ' ', "ab "},
        {"ab", ES_LEFT, 0xE9, "ab\xE9"},     // Windows-1252 e acute
        {"ab", ES_LEFT, '\b', "a"},
        {"", ES_LEFT, '\b', std::nullopt},
        {"ab", ES_LEFT, '\r', std::nullopt},  // a single-line edit takes no control character
        {"ab", ES_LEFT, 0x1B, std::nullopt},
        {"ab", ES_LEFT, '\t', std::nullopt},
        {"ab", ES_LEFT, 0x7F, std::nullopt},
        {"12", ES_NUMBER, '3', "123"},
        {"12", ES_NUMBER, 'a', std::nullopt},
        {"12", ES_NUMBER, '.', std::nullopt},
        {"12", ES_NUMBER, '-', std::nullopt},
        {"12", ES_NUMBER, ' ', std::nullopt},
        {"12", ES_NUMBER, '\b', "1"},
        {"12", ES_NUMBER | ES_AUTOHSCROLL, '9', "129"},
    };
    for (const Case &c : cases) {
        // The byte is printed as a number because control characters such as backspace would
        // garble the trace.
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" + " << int(c.typed) << " style " << c.style);
        EXPECT_EQ(w32layer::text_after_typing(c.text, c.style, c.typed), c.after);
    }
}

// The result counts the characters without the terminator. For the six letters of "abcdef", a
// capacity of 6 leaves room for five and the terminator, and 7 is the smallest capacity that holds
// them all.
TEST(CoreTextCopyTest, NeverWritesPastTheBuffer)
{
    struct Case {
        int capacity;
        int copied;
        // The empty string and null differ here: capacity 1 still writes the terminator, whereas
        // zero or a negative capacity must write nothing.
        const char *buffer;  // what the buffer then starts with; null when untouched
    };
    const Case cases[] = {
        {-5, 0, nullptr}, {0, 0, nullptr}, {1, 0, ""}, {2, 1, "a"},
        {6, 5, "abcde"},  {7, 6, "abcdef"}, {100, 6, "abcdef"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.capacity);
        char buffer[128];
        // The source text has no '#', so a byte that still holds one was not written.
        std::memset(buffer, '#', sizeof buffer);
        // A negative capacity becomes 0, so that the loop below checks the whole buffer and does
        // not start at a negative index.
        int size = c.capacity > 0 ? c.capacity : 0;
        EXPECT_EQ(w32layer::copy_bounded("abcdef", buffer, c.capacity), c.copied);
        if (c.buffer)
            EXPECT_STREQ(buffer, c.buffer);
        else
            EXPECT_EQ(buffer[0], '#');
        // Only the bytes from the capacity on are checked. With capacity 2 that is bytes 2 to 127;
        // what lies between the terminator and the capacity is left open.
        for (int i = size; i < static_cast<int>(sizeof buffer); i++)
            ASSERT_EQ(buffer[i], '#') << "written at " << i;
    }
}

// The edit starts with "abc", so a maximum of 3 gives "ab" and its terminator, and 4 is the first
// that gives the whole text. The return value counts characters without the terminator.
TEST_F(CoreEditTest, GetDlgItemTextReadsAtMostMaxMinusOneCharacters)
{
    struct Case {
        int max;
        UINT copied;
        const char *buffer;  // null: untouched
    };
    const Case cases[] = {
        {-1, 0, nullptr}, {0, 0, nullptr}, {1, 0, ""}, {3, 2, "ab"}, {4, 3, "abc"}, {30, 3, "abc"},
    };
    start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.max);
        char buffer[40];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(GetDlgItemTextA(dialog(), fixture::TEXT_EDIT, buffer, c.max), c.copied);
        if (c.buffer)
            EXPECT_STREQ(buffer, c.buffer);
        else
            EXPECT_EQ(buffer[0], '#');
        // A maximum of -1 or 0 must leave all 40 bytes alone, so the check then starts at byte 0.
        for (int i = c.max > 0 ? c.max : 0; i < static_cast<int>(sizeof buffer); i++)
            ASSERT_EQ(buffer[i], '#') << "written at " << i;
    }
}

TEST_F(CoreEditTest, AControlThatIsNotThereReadsAsEmpty)
{
    // The session starts before the table is built, because the first row stores the handle of the
    // open dialog.
    start();
    struct Case {
        HWND dialog;
        int id;
        DWORD error;
    };
    // Each row breaks one half of the lookup: a real dialog with an id it lacks, then an id that
    // exists with a made-up dialog handle. The error code tells the two apart.
    const Case cases[] = {
        {dialog(), 77, ERROR_CONTROL_ID_NOT_FOUND},
        {reinterpret_cast<HWND>(0x4242), fixture::TEXT_EDIT, ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const Case &c : cases) {
        // Seven marks and a terminator fill the buffer. The failed read must replace the first
        // mark with a terminator and leave the second, so the caller gets an empty string without
        // the rest being cleared.
        char buffer[8] = "#######";
        // The code is cleared in each round so that the value read below comes from this call and
        // not from the previous row.
        SetLastError(0);
        EXPECT_EQ(GetDlgItemTextA(c.dialog, c.id, buffer, sizeof buffer), 0u);
        EXPECT_EQ(buffer[0], '\0');
        EXPECT_EQ(buffer[1], '#');
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(GetDlgItem(c.dialog, c.id), nullptr);
    }
}

TEST_F(CoreEditTest, TypingChangesTheTextAndSendsEnChangeForEachChange)
{
    // Of "12a3." the number edit accepts three characters, and the other edit accepts both of its
    // two.
    start();
    session->type_text(fixture::NUMBER_EDIT, "12a3.");
    session->type_text(fixture::TEXT_EDIT, "d\xE9");
    EXPECT_EQ(session->control_text(fixture::NUMBER_EDIT), "123");
    EXPECT_EQ(session->control_text(fixture::TEXT_EDIT), "abcd\xE9");
    EXPECT_EQ(session->focus(), control(fixture::TEXT_EDIT));

    // `press_key` names no control: the backspace reaches the text edit because typing there left
    // the focus on it, as the line above checks.
    session->press_key(VK_BACK);
    EXPECT_EQ(session->control_text(fixture::TEXT_EDIT), "abcd");

    std::vector<WPARAM> changes;
    for (const fixture::Event &event : fixture::events_of(WM_COMMAND)) {
        // A control's WM_COMMAND packs its id in the low word and the notification code in the
        // high word of `wparam`; `lparam` is the control's handle.
        EXPECT_EQ(HIWORD(event.wparam), EN_CHANGE);
        EXPECT_EQ(event.lparam, reinterpret_cast<LPARAM>(control(LOWORD(event.wparam))));
        changes.push_back(LOWORD(event.wparam));
    }
    // Three accepted digits give three entries for id 10; two characters and one backspace give
    // three for id 11. The record was not cleared after the start, so this also shows that the
    // refused 'a' and '.' and the initial texts sent nothing.
    EXPECT_EQ(changes, (std::vector<WPARAM>{10, 10, 10, 11, 11, 11}));
}

// ES_NUMBER restricts typing only, so text set by the program is stored as given, letters and
// point included.
TEST_F(CoreEditTest, TheProgramSetsAnyTextEvenIntoANumberEdit)
{
    fixture::script.on_init = [](HWND dialog) {
        SetDlgItemTextA(dialog, fixture::NUMBER_EDIT, "x1.5y");
        fixture::record.notes.push_back(SetDlgItemTextA(dialog, 77, "z") ? "set 77" : "no 77");
        SetWindowTextA(dialog, "Titre \xE9");
    };
    start();
    EXPECT_EQ(session->control_text(fixture::NUMBER_EDIT), "x1.5y");
    EXPECT_EQ(session->window_text(dialog()), "Titre \xE9");
    EXPECT_EQ(fixture::record.notes, (std::vector<std::string>{"no 77"}));
    std::vector<fixture::Event> commands = fixture::events_of(WM_COMMAND);
    // One notification comes from three calls: setting the number edit's text sends EN_CHANGE,
    // while the missing control 77 and the dialog's own title send no command.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wparam, MAKEWPARAM(fixture::NUMBER_EDIT, EN_CHANGE));
}

TEST_F(CoreEditTest, StaleOrBogusWindowsAreErrorsNotCrashes)
{
    // Without this, destroying the dialog would post the quit message and the program would end
    // before the handles are tried.
    fixture::script.quit_on_destroy = false;
    fixture::script.on_command = [](HWND dialog, int id, int) {
        if (id != fixture::SEND)
            return false;
        EndDialog(dialog, 1);
        return true;
    };
    start();
    // The handle is taken while the dialog is open; the click then runs `EndDialog`, which makes
    // it stale.
    HWND stale = dialog();
    session->click_button(fixture::SEND);
    const HWND windows[] = {stale, reinterpret_cast<HWND>(0x10), reinterpret_cast<HWND>(-1), nullptr};
    for (HWND window : windows) {
        SCOPED_TRACE(window);
        char buffer[4] = "###";
        EXPECT_FALSE(IsWindow(window));
        EXPECT_FALSE(IsWindowEnabled(window));
        EXPECT_FALSE(EnableWindow(window, TRUE));
        EXPECT_EQ(GetWindowTextA(window, buffer, sizeof buffer), 0);
        EXPECT_EQ(buffer[0], '\0');
        EXPECT_FALSE(SetWindowTextA(window, "x"));
        EXPECT_FALSE(EndDialog(window, 1));
        EXPECT_FALSE(DestroyWindow(window));
        // `SendMessageA` returns 0 for many handled messages too, so only a freshly cleared error
        // code shows that the window was refused.
        SetLastError(0);
        EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    }
}

}  // namespace
