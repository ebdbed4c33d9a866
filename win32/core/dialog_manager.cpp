#include "dialog_manager.h"

#include "controls.h"
#include "input_state.h"
#include "window_manager.h"
#include "window_table.h"

#include <optional>
#include <vector>

namespace w32layer {
namespace {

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
        std::ptrdiff_t from = backwards ? count : -1;
        for (std::ptrdiff_t i = 0; i < count; i++)
            if (controls[i]->handle == window->focus)
                from = i;
        std::ptrdiff_t direction = backwards ? -1 : 1;
        for (std::ptrdiff_t step = 1; step <= count && !next; step++) {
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
            if (!control->enabled())
                return std::nullopt;
            return control->id;
        }
    return IDOK;
}

bool dialog_over(HWND dialog)
{
    auto lock = lock_windows();
    Window *window = find_window(dialog);
    return !window || !window->dialog || window->dialog->ended;
}

}  // namespace

LRESULT CALLBACK dialog_window_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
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
        return default_window_procedure(dialog, message, wparam, lparam);
    }
    return 0;
}

bool is_dialog_message(HWND dialog, const MSG &msg)
{
    if (msg.message != WM_KEYDOWN)
        return false;
    {
        auto lock = lock_windows();
        if (msg.hwnd != dialog && !is_descendant(msg.hwnd, dialog))
            return false;
    }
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
        return true;
    }
    return false;
}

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
    if (owner_disabled)
        EnableWindow(owner, TRUE);
    INT_PTR result = 0;
    {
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
