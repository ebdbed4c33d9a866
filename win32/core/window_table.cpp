/*
 * Holds every window in one map behind one mutex and answers questions about parents, roots, focus
 * and input by walking it. Apart from lock_windows, the functions do not lock: the caller takes
 * the lock first and keeps it while using the pointers they return. Links between windows are
 * handles, looked up anew at each step, so a removed window is simply not found.
 */
#include "window_table.h"

#include <map>

namespace w32layer {
namespace {

struct Table {
    std::mutex mutex;
    // Keyed by handle value, which grows with each window: map order is creation order.
    std::map<std::uintptr_t, Window> windows;
    std::uintptr_t next_handle = 0x10010;
};

Table &table()
{
    static Table instance;
    return instance;
}

std::uintptr_t key(HWND handle)
{
    return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace

std::unique_lock<std::mutex> lock_windows()
{
    return std::unique_lock(table().mutex);
}

Window *find_window(HWND handle)
{
    // Map entries do not move when others are added or removed, so the pointer stays good until
    // this window itself is erased.
    auto found = table().windows.find(key(handle));
    return found == table().windows.end() ? nullptr : &found->second;
}

Window *find_window_or_fail(HWND handle)
{
    Window *window = find_window(handle);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

HWND add_window(Window window)
{
    Table &t = table();
    std::uintptr_t value = t.next_handle;
    // The counter only goes up, and remove_all_windows leaves it alone, so the handles 0x10010,
    // 0x10014 and so on are not given out twice.
    t.next_handle += 4;
    window.handle = reinterpret_cast<HWND>(value);
    t.windows.emplace(value, std::move(window));
    return reinterpret_cast<HWND>(value);
}

void remove_window(HWND handle)
{
    table().windows.erase(key(handle));
}

void remove_all_windows()
{
    table().windows.clear();
}

std::vector<Window *> children_of(HWND parent)
{
    std::vector<Window *> children;
    for (auto &[value, window] : table().windows)
        if (window.is_child() && window.parent == parent)
            children.push_back(&window);
    return children;
}

std::vector<Window *> top_level_windows()
{
    std::vector<Window *> windows;
    for (auto &[value, window] : table().windows)
        if (!window.is_child())
            windows.push_back(&window);
    return windows;
}

Window *root_of(HWND handle)
{
    Window *window = find_window(handle);
    // Ends with null when the handle, or a parent on the way up, is no longer in the table.
    while (window && window->is_child())
        window = find_window(window->parent);
    return window;
}

bool is_descendant(HWND handle, HWND ancestor)
{
    Window *window = find_window(handle);
    while (window && window->is_child()) {
        if (window->parent == ancestor)
            return true;
        window = find_window(window->parent);
    }
    return false;
}

bool accepts_input(HWND handle)
{
    // A disabled window anywhere on the way up blocks input. The walk stops with true at the
    // top-level window; owners are not considered.
    for (Window *window = find_window(handle); window; window = find_window(window->parent)) {
        if (!window->enabled())
            return false;
        if (!window->is_child())
            return true;
    }
    return false;
}

Window *active_window()
{
    // The list is in creation order, so going backwards makes the newest window count as the
    // topmost.
    std::vector<Window *> windows = top_level_windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->visible() && (*it)->enabled())
            return *it;
    return nullptr;
}

HWND keyboard_focus()
{
    Window *active = active_window();
    if (!active)
        return nullptr;
    // The stored focus may name a window that has since been removed, so it is looked up before it
    // is trusted; otherwise the keys go to the active window.
    return active->focus && find_window(active->focus) ? active->focus : active->handle;
}

}  // namespace w32layer
