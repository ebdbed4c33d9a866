/*
 * Runs modal dialogs: their message loop, the keys that act on the dialog as a whole, and the
 * default answers of its window procedure. run_modal takes messages from the queue, offers each to
 * is_dialog_message and dispatches those it declines. The key handlers look up the focus and the
 * controls under the windows' lock, keep only handles or IDs, and release the lock before they
 * send messages or move the focus. A dialog's end is a flag in its window's state, checked before
 * the loop waits for another message.
 */
#include "dialog_manager.h"

#include "controls.h"
#include "input_state.h"
#include "window_manager.h"
#include "window_table.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace w32layer {
namespace {

// Null when the window is gone, is no dialog or has no procedure. The pointer is copied out so
// that the procedure runs without the lock held here.
DLGPROC procedure_of(HWND dialog)
{
    auto lock = lock_windows();
    Window *window = find_window(dialog);
    return window && window->dialog ? window->dialog->procedure : nullptr;
}

// Tab and Shift+Tab: the next (or previous) visible, enabled tab stop after the focus,
// wrapping round; from the first (or the last) when no control has the focus.
void move_focus(HWND dialog, bool backwards)
{
    HWND next = nullptr;
    {
        auto lock = lock_windows();
        Window *window = find_window(dialog);
        if (!window)
            return;
        std::vector<Window *> controls = children_of(dialog);
        auto count = static_cast<std::ptrdiff_t>(controls.size());
        // With no focused control the start lies one step outside the list: of 5 controls, -1 + 1
        // reaches the first and 5 - 1 the last.
        std::ptrdiff_t from = backwards ? count : -1;
        for (std::ptrdiff_t i = 0; i < count; i++)
            if (controls[i]->handle == window->focus)
                from = i;
        std::ptrdiff_t direction = backwards ? -1 : 1;
        for (std::ptrdiff_t step = 1; step <= count && !next; step++) {
            // The remainder of a negative number is negative in C++, so `count` is added before
            // the second one: one step back from 0 among 5 gives -1, then 4. With no controls the
            // loop does not run, so nothing is divided by zero.
            Window *control = controls[((from + direction * step) % count + count) % count];
            if (control->tab_stop())
                next = control->handle;
        }
    }
    if (next)
        set_focus(next);
}

// Enter: the focused push button, else the default push button, else IDOK. Nothing when
// that button is disabled.
std::optional<int> enter_command(HWND dialog)
{
    auto lock = lock_windows();
    Window *window = find_window(dialog);
    if (!window)
        return std::nullopt;
    Window *focused = find_window(window->focus);
    if (focused && focused->class_name == "BUTTON" && is_push_button(focused->style))
        return focused->id;
    for (Window *control : children_of(dialog))
        if (control->class_name == "BUTTON" && (control->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            // A disabled default button ends the search with no command; it does not fall through
            // to IDOK.
            if (!control->enabled())
                return std::nullopt;
            return control->id;
        }
    // IDOK is sent even when the dialog has no control with that ID.
    return IDOK;
}

// The character after the first single '&' of a control's text ("&&" shows one '&').
std::optional<unsigned char> mnemonic_of(const std::string &text)
{
    // Stopping one short of the end means that a trailing '&' names no character.
    for (std::size_t i = 0; i + 1 < text.size(); i++) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<unsigned char>(text[i + 1]);
        // Skips the second '&' of a pair, so that it is not taken for a prefix: "A && B &C" yields
        // 'C'.
        i++;
    }
    return std::nullopt;
}

// Group boxes are of class BUTTON too and pass here. A static text with SS_NOPREFIX shows its '&'
// as it is, so it has no mnemonic.
bool takes_mnemonic(const Window &control)
{
    if (!control.visible() || !control.enabled())
        return false;
    if (control.class_name == "BUTTON")
        return true;
    return control.class_name == "STATIC" && !(control.style & SS_NOPREFIX);
}

// What a mnemonic leads to: a push button is clicked; a static text or a group box moves the
// focus to the next tab stop after it.
struct MnemonicTarget {
    // At most one of the two handles is set; both are null when the mnemonic leads nowhere.
    HWND click = nullptr;
    HWND focus = nullptr;
};

// The first control after the focus, wrapping round, whose mnemonic is `character` in
// either case.
MnemonicTarget mnemonic_target(HWND dialog, unsigned char character)
{
    auto lock = lock_windows();
    Window *window = find_window(dialog);
    if (!window)
        return {};
    std::vector<Window *> controls = children_of(dialog);
    // Without a focused control the search starts from the last index, so its first step reaches
    // index 0. For an empty list the subtraction wraps round, but the value is then not used.
    std::size_t count = controls.size(), from = count - 1;
    for (std::size_t i = 0; i < count; i++)
        if (controls[i]->handle == window->focus)
            from = i;
    for (std::size_t step = 1; step <= count; step++) {
        std::size_t at = (from + step) % count;
        const Window &control = *controls[at];
        std::optional<unsigned char> mnemonic = mnemonic_of(control.text);
        if (!takes_mnemonic(control) || !mnemonic || std::toupper(*mnemonic) != std::toupper(character))
            continue;
        if (control.class_name == "BUTTON" && is_push_button(control.style))
            return {control.handle, nullptr};
        // Unlike the search for the mnemonic, this one stops at the end of the list. When no tab
        // stop follows, the key counts as not taken.
        for (std::size_t next = at + 1; next < count; next++)
            if (controls[next]->tab_stop())
                return {nullptr, controls[next]->handle};
        return {};
    }
    return {};
}

// Alt+letter, or a letter typed where the focus takes no characters (a button): the control
// with that mnemonic. True when one took it.
bool press_mnemonic(HWND dialog, unsigned char character)
{
    MnemonicTarget target = mnemonic_target(dialog, character);
    if (target.click)
        notify_parent(target.click, BN_CLICKED);
    else if (target.focus)
        set_focus(target.focus);
    return target.click || target.focus;
}

// False also when nothing has the focus, so a plain letter then works as a mnemonic.
bool focus_takes_characters(HWND dialog)
{
    auto lock = lock_windows();
    Window *window = find_window(dialog);
    Window *focused = window ? find_window(window->focus) : nullptr;
    return focused && focused->class_name == "EDIT";
}

bool dialog_over(HWND dialog)
{
    auto lock = lock_windows();
    Window *window = find_window(dialog);
    // A window that is already gone counts as over; otherwise the loop would wait for an EndDialog
    // that can no longer come.
    return !window || !window->dialog || window->dialog->ended;
}

}  // namespace

LRESULT CALLBACK dialog_window_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    // A nonzero answer goes straight back to the sender, which is how DialogBoxParamA learns what
    // WM_INITDIALOG returned. Zero leaves the message to the defaults below.
    if (DLGPROC procedure = procedure_of(dialog)) {
        if (INT_PTR handled = procedure(dialog, message, wparam, lparam))
            return handled;
    }
    switch (message) {
    case WM_CLOSE:
        // A dialog is never destroyed by its close box: it asks for IDCANCEL.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case WM_SYSCOMMAND:
    case WM_SETICON:
        return default_window_procedure(dialog, message, wparam, lparam);
    }
    return 0;
}

bool is_dialog_message(HWND dialog, const MSG &msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR && msg.message != WM_SYSCHAR)
        return false;
    {
        auto lock = lock_windows();
        // Keys for windows outside this dialog are left to normal dispatch.
        if (msg.hwnd != dialog && !is_descendant(msg.hwnd, dialog))
            return false;
    }
    auto character = static_cast<unsigned char>(msg.wParam);
    if (msg.message == WM_SYSCHAR)
        return press_mnemonic(dialog, character);
    // The focus is asked first, so that letters typed into an edit reach it and do not press a
    // button.
    if (msg.message == WM_CHAR)
        return !focus_takes_characters(dialog) && press_mnemonic(dialog, character);
    switch (msg.wParam) {
    case VK_TAB:
        move_focus(dialog, shift_down());
        return true;
    case VK_ESCAPE:
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    case VK_RETURN:
        if (std::optional<int> id = enter_command(dialog))
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(*id, BN_CLICKED), 0);
        // Enter is used up even when enter_command gives no ID.
        return true;
    }
    return false;
}

// A null `window` succeeds with a null owner. A child window is replaced by its root, so that the
// whole top-level window is disabled.
bool modal_owner(HWND window, HWND &owner)
{
    owner = nullptr;
    if (!window)
        return true;
    auto lock = lock_windows();
    Window *root = root_of(window);
    if (!root)
        return false;
    owner = root->handle;
    return true;
}

bool disable_owner(HWND owner)
{
    // An owner that was disabled before stays so when the dialog ends, since false keeps run_modal
    // from enabling it.
    if (!owner || !IsWindowEnabled(owner))
        return false;
    EnableWindow(owner, FALSE);
    return true;
}

INT_PTR run_modal(HWND dialog, HWND owner, bool owner_disabled)
{
    {
        auto lock = lock_windows();
        Window *window = find_window(dialog);
        if (window && window->dialog && !window->dialog->ended)
            window->style |= WS_VISIBLE;
    }
    while (!dialog_over(dialog)) {
        MSG msg;
        if (GetMessageA(&msg, nullptr, 0, 0) == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!is_dialog_message(dialog, msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // Comes before DestroyWindow because Windows cannot activate a disabled window when the dialog
    // goes away.
    if (owner_disabled)
        EnableWindow(owner, TRUE);
    INT_PTR result = 0;
    {
        // The result is copied out while the window still exists. If something else has destroyed
        // it, there is no result to read and nothing left to destroy.
        auto lock = lock_windows();
        Window *window = find_window(dialog);
        if (!window)
            return 0;
        if (window->dialog && window->dialog->ended)
            result = window->dialog->result;
    }
    DestroyWindow(dialog);
    return result;
}

}  // namespace w32layer
