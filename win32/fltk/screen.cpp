#include "screen.h"

#include "window_manager_hints.h"

#include <FL/Fl.H>

#include <set>

namespace w32layer::fltk {
namespace {

bool visible(const display::WindowState &state)
{
    return (state.style & WS_VISIBLE) != 0;
}

// The window that a new one must stay above: its owner, or the last box opened for that
// owner before it, so that stacked boxes stay in the order they were opened.
HWND stays_above(const display::WindowState &window, const std::vector<display::WindowState> &states)
{
    HWND below = window.owner;
    for (const display::WindowState &other : states) {
        if (other.handle == window.handle)
            break;
        if (visible(other) && other.message_box && other.owner == window.owner)
            below = other.handle;
    }
    return below;
}

}  // namespace

void Screen::refresh()
{
    std::vector<display::WindowState> states = display::windows();
    std::set<HWND> shown;
    for (const display::WindowState &state : states)
        if (visible(state))
            shown.insert(state.handle);
    for (auto it = views_.begin(); it != views_.end();)
        it = shown.count(it->first) ? std::next(it) : views_.erase(it);
    for (const display::WindowState &state : states) {
        if (!visible(state))
            continue;
        if (auto found = views_.find(state.handle); found != views_.end())
            found->second->update(state);
        else
            open(state, states);
    }
}

void Screen::open(const display::WindowState &state, const std::vector<display::WindowState> &states)
{
    int x = state.rect.left, y = state.rect.top;
    if (state.message_box) {
        // Windows centres a message box on the screen.
        int sx, sy, sw, sh;
        Fl::screen_work_area(sx, sy, sw, sh);
        x = sx + (sw - (state.rect.right - state.rect.left)) / 2;
        y = sy + (sh - (state.rect.bottom - state.rect.top)) / 2;
    }
    auto view = std::make_unique<WindowView>(state, x, y, fonts_);
    view->on_click_while_disabled = [this](HWND window) { bring_forward_for(window); };
    auto below = views_.find(stays_above(state, states));
    view->show();
    hint_window_manager(*view, state, below != views_.end() ? below->second.get() : nullptr);
    if (state.active)
        activate(*view);  // the window that takes the keys has the frame of the active window
    views_[state.handle] = std::move(view);
}

void Screen::bring_forward_for(HWND window)
{
    WindowView *forward = nullptr;
    for (HWND owner = window;;) {
        WindowView *next = nullptr;
        for (auto &[handle, view] : views_)
            if (view->state().owner == owner)
                next = view.get();  // the last opened
        if (!next)
            break;
        forward = next;
        owner = next->hwnd();
    }
    if (forward)
        activate(*forward);
}

}  // namespace w32layer::fltk
