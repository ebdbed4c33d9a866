// Push buttons click on a press and release of the mouse or the space bar; group boxes and
// statics only show text; edits take typed characters.
#include "controls.h"

#include "edit_typing.h"
#include "window_manager.h"
#include "window_table.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace w32layer {
namespace {

// Holds a push button down; false when `button` is not one.
bool press(HWND button)
{
    auto lock = lock_windows();
    Window *window = find_window(button);
    if (!window || !is_push_button(window->style))
        return false;
    window->pressed = true;
    return true;
}

// Lets a button go; true when it was held down, which makes a click.
bool release(HWND button)
{
    auto lock = lock_windows();
    Window *window = find_window(button);
    if (!window || !window->pressed)
        return false;
    window->pressed = false;
    return true;
}

// Whether the mouse went up over the button: a user backs out of a click by dragging off it.
bool released_over(HWND button, LPARAM point)
{
    auto lock = lock_windows();
    Window *window = find_window(button);
    if (!window)
        return false;
    int x = static_cast<short>(LOWORD(point));
    int y = static_cast<short>(HIWORD(point));
    return x >= 0 && y >= 0 && x < window->rect.right - window->rect.left && y < window->rect.bottom - window->rect.top;
}

LRESULT CALLBACK button_procedure(HWND button, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        if (press(button))
            set_focus(button);
        return 0;
    case WM_LBUTTONUP:
        if (release(button) && released_over(button, lparam))
            notify_parent(button, BN_CLICKED);
        return 0;
    case WM_KEYDOWN:
        if (wparam == VK_SPACE)
            press(button);
        return 0;
    case WM_KEYUP:
        if (wparam == VK_SPACE && release(button))
            notify_parent(button, BN_CLICKED);
        return 0;
    }
    return default_window_procedure(button, message, wparam, lparam);
}

LRESULT CALLBACK edit_procedure(HWND edit, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        set_focus(edit);
        return 0;
    case WM_CHAR: {
        bool changed = false;
        {
            auto lock = lock_windows();
            Window *window = find_window(edit);
            if (!window)
                return 0;
            if (auto text = text_after_typing(window->text, window->style, static_cast<unsigned char>(wparam))) {
                window->text = std::move(*text);
                changed = true;
            }
        }
        if (changed)
            notify_parent(edit, EN_CHANGE);
        return 0;
    }
    }
    return default_window_procedure(edit, message, wparam, lparam);
}

bool same_name(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::toupper(x) == std::toupper(y);
    });
}

}  // namespace

bool is_push_button(DWORD button_style)
{
    DWORD type = button_style & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

WNDPROC builtin_class_procedure(std::string_view class_name)
{
    if (same_name(class_name, "BUTTON"))
        return button_procedure;
    if (same_name(class_name, "EDIT"))
        return edit_procedure;
    if (same_name(class_name, "STATIC"))
        return default_window_procedure;
    return nullptr;
}

}  // namespace w32layer
