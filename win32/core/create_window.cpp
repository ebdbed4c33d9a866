// Top-level windows of the program's own classes: creation and showing.
#include "dialog_manager.h"
#include "front_end.h"
#include "painting.h"
#include "window_classes.h"
#include "window_placement.h"
#include "window_table.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace w32layer {
namespace {

// Returns null so that a check can refuse and return in one statement; an empty `why` sets the
// error code without printing anything.
HWND refuse(DWORD error, const std::string &why)
{
    if (!why.empty())
        std::fprintf(stderr, "win32 layer: CreateWindowExA: %s\n", why.c_str());
    SetLastError(error);
    return nullptr;
}

// Windows placed by default so far, that the next one is stepped from.
int default_placed_windows()
{
    int count = 0;
    // The canvas is the mark: add_top_level() gives one to each window it makes, whatever position
    // was asked for.
    for (Window *window : top_level_windows())
        count += window->canvas ? 1 : 0;
    return count;
}

HWND add_top_level(const WindowClass &window_class, DWORD ex_style, LPCSTR name, DWORD style, int x, int y,
                   int width, int height, HWND owner, HINSTANCE instance)
{
    // Held from the count of the earlier windows until this one is added, so another thread's
    // window cannot come in between.
    auto lock = lock_windows();
    Window window;
    window.owner = owner;
    window.instance = instance;
    window.class_icon = window_class.icon;
    window.class_cursor = window_class.cursor;
    window.class_name = window_class.name;
    window.procedure = window_class.procedure;
    // ShowWindow() must find the flag clear: it asks for the first painting only when the window
    // was hidden before.
    window.style = style & ~static_cast<DWORD>(WS_VISIBLE);  // shown once created
    window.ex_style = ex_style;
    window.text = name ? name : "";
    // Takes the style as the caller gave it. The new window is not in the table yet, so it does
    // not count itself: the first one is stepped from 0.
    window.rect = top_level_client(style, x, y, width, height, front_end::screen_size(), default_placed_windows());
    window.canvas.emplace();
    window.canvas->class_style = window_class.style;
    window.canvas->background = window_class.background;
    return add_window(std::move(window));
}

// Packs the client size as WM_SIZE expects it, width in the low word: 640 by 480 gives 0x01E00280.
LPARAM size_of(HWND window)
{
    SIZE size = front_end::client_size(window);
    return MAKELPARAM(size.cx, size.cy);
}

}  // namespace
}  // namespace w32layer

using namespace w32layer;

// Makes all its checks before a window exists, so a refusal has nothing to undo. Then come
// WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE and the showing, in that order. The messages run the
// program's own procedure, so they are sent without holding the window lock here.
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                            int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                            HINSTANCE hInstance, LPVOID lpParam)
{
    std::optional<WindowClass> window_class = find_class(lpClassName);
    if (!window_class)
        return refuse(ERROR_CANNOT_FIND_WND_CLASS,
                      IS_INTRESOURCE(lpClassName) ? "no class has this atom"
                                                  : std::string("no class \"") + (lpClassName ? lpClassName : "") +
                                                        "\" is registered (only the program's own classes make windows)");
    if (dwStyle & WS_CHILD)
        return refuse(ERROR_INVALID_PARAMETER, "child windows are not supported");
    if (hMenu)
        return refuse(ERROR_INVALID_PARAMETER, "menus are not supported");
    HWND owner;
    if (!modal_owner(hWndParent, owner))
        return refuse(ERROR_INVALID_WINDOW_HANDLE, "");

    HWND window = add_top_level(*window_class, dwExStyle, lpWindowName, dwStyle, X, Y, nWidth, nHeight, owner, hInstance);
    // The structure lists height before width and y before x. It lives on this stack frame, so the
    // pointer handed to the two creation messages is good only until this function returns.
    CREATESTRUCTA creation{lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, Y, X,
                           static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle};
    auto parameters = reinterpret_cast<LPARAM>(&creation);
    // Refused before WM_CREATE, the window is simply taken out of the table; after a WM_CREATE
    // that returns -1 it goes through DestroyWindow() instead.
    if (!SendMessageA(window, WM_NCCREATE, 0, parameters)) {
        auto lock = lock_windows();
        remove_window(window);
        return nullptr;
    }
    if (SendMessageA(window, WM_CREATE, 0, parameters) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    if (!IsWindow(window))
        return nullptr;  // its creation handler destroyed it
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, size_of(window));
    RECT on_screen;
    {
        auto lock = lock_windows();
        // Copied under the lock, which is released before WM_MOVE reaches the program's procedure.
        on_screen = find_window(window)->rect;
    }
    SendMessageA(window, WM_MOVE, 0, MAKELPARAM(on_screen.left, on_screen.top));
    if (dwStyle & WS_VISIBLE)
        ShowWindow(window, SW_SHOW);
    return window;
}

// Returns whether the window was visible before, not whether the call worked, so FALSE comes back
// both for a hidden window and for a bad handle.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    auto lock = lock_windows();
    Window *window = find_window_or_fail(hWnd);
    if (!window)
        return FALSE;
    BOOL was_visible = window->visible();
    switch (nCmdShow) {
    case SW_HIDE:
        window->style &= ~static_cast<DWORD>(WS_VISIBLE);
        break;
    case SW_SHOWNORMAL:
    case SW_SHOWNOACTIVATE:
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        // Showing a window that is already visible changes nothing and asks for no repainting.
        if (!was_visible) {
            // Coming into view, the whole client area is to be painted on a fresh background.
            window->style |= WS_VISIBLE;
            invalidate(*window, client_rect_of(*window), true);
        }
        break;
    default:
        // The window keeps its state, and the caller still gets the earlier visibility.
        std::fprintf(stderr, "win32 layer: ShowWindow: minimised and maximised windows are not supported\n");
        break;
    }
    return was_visible;
}
