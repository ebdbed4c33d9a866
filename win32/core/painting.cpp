/*
 * Tracks which part of each window needs painting and records what is drawn there. invalidate
 * grows a window's update rectangle; pending_paint or UpdateWindow turns that into a WM_PAINT;
 * BeginPaint takes the rectangle and opens a device context that clips to it; draw appends to the
 * window's record through that context until EndPaint closes it and tells the front end's
 * listener, which can fetch a copy with drawing_of. Window state and open contexts are shared
 * under the table's lock, which these functions let go before they call a window procedure or the
 * listener.
 */
#include "painting.h"

#include "front_end.h"
#include "paint_record.h"
#include "rects.h"
#include "stock_objects.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <map>

namespace w32layer {
namespace {

// A paint in progress: its window and the update rectangle it was given.
struct DeviceContext {
    HWND window;
    RECT clip;
};

// Under the table's lock. Keyed by handle value, never reused, so that a stale one stays invalid.
struct DeviceContexts {
    std::map<std::uintptr_t, DeviceContext> open;
    std::uintptr_t next_handle = 0x02010010;
};

DeviceContexts &contexts()
{
    static DeviceContexts instance;
    return instance;
}

std::uintptr_t key(HDC dc)
{
    return reinterpret_cast<std::uintptr_t>(dc);
}

// The pointer is good only while the caller holds the table's lock, as EndPaint erases entries.
const DeviceContext *find_context(HDC dc)
{
    auto found = contexts().open.find(key(dc));
    return found == contexts().open.end() ? nullptr : &found->second;
}

front_end::PaintListener &paint_listener()
{
    static front_end::PaintListener listener;
    return listener;
}

}  // namespace

// A window at 30, 40, 130, 90 gives 0, 0, 100, 50.
RECT client_rect_of(const Window &window)
{
    return RECT{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
}

void invalidate(Window &window, const RECT &area, bool erase)
{
    if (!window.canvas || !window.visible())
        return;
    RECT added = intersection(area, client_rect_of(window));
    // An area wholly outside the client area leaves the erase request alone too.
    if (is_empty(added))
        return;
    // A single rectangle is kept, so two areas far apart also repaint what lies between them.
    window.canvas->update = bounding(window.canvas->update, added);
    window.canvas->erase = window.canvas->erase || erase;
}

// Leaves the update rectangle as it is: the same WM_PAINT comes back until a BeginPaint takes it.
// Only top-level windows are looked at.
std::optional<MSG> pending_paint()
{
    auto lock = lock_windows();
    for (Window *window : top_level_windows())
        if (window->canvas && window->visible() && !is_empty(window->canvas->update))
            return MSG{window->handle, WM_PAINT, 0, 0, 0, {}};
    return std::nullopt;
}

bool draw(HDC dc, std::variant<FilledRect, DrawnText> shape)
{
    auto lock = lock_windows();
    const DeviceContext *context = find_context(dc);
    // The window is looked up again by handle, since it may have gone while its paint was open.
    Window *window = context ? find_window(context->window) : nullptr;
    if (!window || !window->canvas)
        return false;
    add_drawing(window->canvas->drawn, Drawing{context->clip, std::move(shape)}, client_rect_of(*window));
    return true;
}

LRESULT erase_background(HWND window, HDC dc)
{
    std::optional<COLORREF> colour;
    RECT client{};
    {
        auto lock = lock_windows();
        Window *found = find_window(window);
        if (!found || !found->canvas)
            return 0;
        colour = brush_colour(found->canvas->background);
        client = client_rect_of(*found);
    }
    // draw takes the lock itself, hence the copies above. Without a brush colour the answer is 0,
    // and BeginPaint then reports fErase.
    return colour && draw(dc, FilledRect{client, *colour});
}

void paint_nothing(HWND window)
{
    PAINTSTRUCT paint;
    if (BeginPaint(window, &paint))
        EndPaint(window, &paint);
}

}  // namespace w32layer

namespace w32layer::front_end {

PaintRecord drawing_of(HWND window)
{
    auto lock = lock_windows();
    Window *found = find_window(window);
    return found && found->canvas ? found->canvas->drawn : PaintRecord{};
}

void set_paint_listener(PaintListener listener)
{
    paint_listener() = std::move(listener);
}

}  // namespace w32layer::front_end

using namespace w32layer;

BOOL WINAPI UpdateWindow(HWND hWnd)
{
    bool needs_paint;
    {
        auto lock = lock_windows();
        Window *window = find_window_or_fail(hWnd);
        if (!window)
            return FALSE;
        needs_paint = window->canvas && window->visible() && !is_empty(window->canvas->update);
    }
    // Sent straight to the procedure, ahead of whatever is queued.
    if (needs_paint)
        SendMessageA(hWnd, WM_PAINT, 0, 0);
    return TRUE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    if (!lpPaint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HDC dc;
    bool erase;
    RECT update;
    {
        auto lock = lock_windows();
        Window *window = find_window_or_fail(hWnd);
        if (!window)
            return nullptr;
        if (!window->canvas) {
            std::fprintf(stderr, "win32 layer: BeginPaint: only windows of a registered class paint here\n");
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // The paint takes the update region: the window is valid from now on.
        update = window->canvas->update;
        erase = window->canvas->erase;
        // Cleared before the program draws, so an invalidate during the paint counts towards the
        // next one.
        window->canvas->update = RECT{};
        window->canvas->erase = false;
        std::uintptr_t value = contexts().next_handle;
        contexts().next_handle += 4;
        contexts().open.emplace(value, DeviceContext{hWnd, update});
        dc = reinterpret_cast<HDC>(value);
    }
    // The context is already open, so the procedure can erase through it. No message is sent when
    // no erase was asked for.
    BOOL erased = erase && SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0;
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = dc;
    lpPaint->fErase = erase && !erased;  // the background is still to be erased
    lpPaint->rcPaint = update;
    return dc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT *lpPaint)
{
    bool ended = false;
    {
        auto lock = lock_windows();
        const DeviceContext *context = lpPaint ? find_context(lpPaint->hdc) : nullptr;
        // The context closes only for the window it was opened on; a second EndPaint finds nothing
        // and does not call the listener.
        if (context && context->window == hWnd) {
            contexts().open.erase(key(lpPaint->hdc));
            ended = true;
        }
    }
    if (ended && paint_listener())
        paint_listener()(hWnd);
    return TRUE;  // as on Windows, whatever it was given
}

BOOL WINAPI GetClientRect(HWND hWnd, RECT *lpRect)
{
    auto lock = lock_windows();
    Window *window = find_window_or_fail(hWnd);
    if (!window)
        return FALSE;
    if (!lpRect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpRect = client_rect_of(*window);
    return TRUE;
}
