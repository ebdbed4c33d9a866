// Windows as the program handles them: existence, enabling, texts, focus, destruction, and
// what DefWindowProcA does with the messages a window procedure leaves to it.
#include "painting.h"
#include "text_copy.h"
#include "window_manager.h"
#include "window_table.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace w32layer {
namespace {

// Sends WM_DESTROY to `window`, then destroys its children in turn, then forgets it.
void destroy_tree(HWND window)
{
    // Sent without the lock and before the children go, so the procedure can still look up this
    // window and everything in it.
    SendMessageA(window, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        auto lock = lock_windows();
        for (Window *child : children_of(window)) {
            // The mark makes a DestroyWindow call on the child return at once, for instance from a
            // WM_DESTROY handler. Handles are collected instead of pointers because the lock is
            // dropped before the recursion, and a procedure run there may remove windows.
            child->destroying = true;
            children.push_back(child->handle);
        }
    }
    for (HWND child : children)
        destroy_tree(child);
    auto lock = lock_windows();
    // The root has to be found while this window is still in the table, since the search starts
    // from its entry. Clearing the focus keeps the root from naming a window that is gone.
    Window *root = root_of(window);
    if (root && root->focus == window)
        root->focus = nullptr;
    remove_window(window);
}

// WM_SETICON: keeps the icon of that size and gives back the one it replaces.
LRESULT set_icon(HWND handle, WPARAM size, LPARAM icon)
{
    auto lock = lock_windows();
    Window *window = find_window(handle);
    if (!window || (size != ICON_BIG && size != ICON_SMALL))
        return 0;
    // A reference to the chosen slot, so the swap below serves both sizes. Any other size has
    // already returned 0 with nothing changed.
    HICON &kept = size == ICON_BIG ? window->big_icon : window->small_icon;
    HICON previous = kept;
    kept = reinterpret_cast<HICON>(icon);
    return reinterpret_cast<LRESULT>(previous);
}

}  // namespace

LRESULT CALLBACK default_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_ERASEBKGND:
        return erase_background(window, reinterpret_cast<HDC>(wparam));
    case WM_PAINT:
        paint_nothing(window);
        return 0;
    case WM_SETICON:
        return set_icon(window, wparam, lparam);
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself, so they are masked off: 0xF063
        // counts as SC_CLOSE (0xF060). Other system commands do nothing.
        if ((wparam & 0xFFF0) == SC_CLOSE)
            SendMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE:
        // A procedure that handles WM_CLOSE itself and does not pass it on here keeps its window
        // open.
        DestroyWindow(window);
        return 0;
    }
    return 0;
}

void set_focus(HWND window)
{
    auto lock = lock_windows();
    // The focus is kept on the top-level window. If that window itself is given the focus, null is
    // stored, which keyboard_focus() reads as the window's own handle.
    if (Window *root = root_of(window))
        root->focus = window == root->handle ? nullptr : window;
}

void notify_parent(HWND control, WORD code)
{
    // Parent and id are copied out under the lock and the message is sent after it is released.
    // The parent's procedure may call functions that take the same lock, which is not recursive,
    // so sending under it would deadlock.
    HWND parent = nullptr;
    int id = 0;
    {
        auto lock = lock_windows();
        if (Window *window = find_window(control)) {
            parent = window->parent;
            id = window->id;
        }
    }
    // The id goes in the low word and the code in the high word: id 5 with EN_CHANGE (0x0300)
    // gives 0x03000005.
    if (parent)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

}  // namespace w32layer

using namespace w32layer;

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return default_window_procedure(hWnd, Msg, wParam, lParam);
}

BOOL WINAPI IsWindow(HWND hWnd)
{
    auto lock = lock_windows();
    return find_window(hWnd) != nullptr;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd)
{
    auto lock = lock_windows();
    Window *window = find_window(hWnd);
    return window && window->enabled();
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable)
{
    auto lock = lock_windows();
    Window *window = find_window_or_fail(hWnd);
    if (!window)
        return FALSE;
    // Read before the style changes, because the result tells the earlier state: TRUE when the
    // window was disabled.
    BOOL was_disabled = !window->enabled();
    if (bEnable)
        window->style &= ~static_cast<DWORD>(WS_DISABLED);
    else
        window->style |= WS_DISABLED;
    return was_disabled;
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    auto lock = lock_windows();
    Window *window = find_window_or_fail(hWnd);
    // Copying an empty text still writes the NUL, so the caller's buffer holds a valid string even
    // when the window does not exist.
    if (!window)
        return copy_bounded("", lpString, nMaxCount);
    return copy_bounded(window->text, lpString, nMaxCount);
}

LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex)
{
    auto lock = lock_windows();
    Window *window = find_window_or_fail(hWnd);
    if (!window)
        return 0;
    if (nIndex != GWL_HINSTANCE) {
        std::fprintf(stderr, "win32 layer: GetWindowLongA: only GWL_HINSTANCE is supported\n");
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // A 32-bit program's module handle fits the LONG, as on Windows.
    return static_cast<LONG>(reinterpret_cast<std::uintptr_t>(window->instance));
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    bool edit = false;
    {
        auto lock = lock_windows();
        Window *window = find_window_or_fail(hWnd);
        if (!window)
            return FALSE;
        window->text = lpString ? lpString : "";
        // Remembered for after the block, since the notification has to go out without the lock.
        // Built-in class names are stored in upper case, so a plain comparison is enough.
        edit = window->class_name == "EDIT";
    }
    if (edit)
        notify_parent(hWnd, EN_CHANGE);
    return TRUE;
}

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    std::vector<HWND> owned;
    {
        auto lock = lock_windows();
        Window *window = find_window_or_fail(hWnd);
        if (!window)
            return FALSE;
        // A second call while the destruction is under way succeeds without doing anything;
        // otherwise a WM_DESTROY handler that calls DestroyWindow would start it over.
        if (window->destroying)
            return TRUE;
        window->destroying = true;
        // Windows that are owned are top-level ones, not children, so destroy_tree would not reach
        // them. DestroyWindow is called on each, which also takes along the windows that those
        // own.
        for (Window *top : top_level_windows())
            if (top->owner == hWnd)
                owned.push_back(top->handle);
    }
    // The windows it owns go first, as on Windows.
    for (HWND window : owned)
        DestroyWindow(window);
    destroy_tree(hWnd);
    return TRUE;
}
