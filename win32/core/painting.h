// Painting windows of a registered class: the update region, the device context of a paint,
// and what DefWindowProcA does for WM_ERASEBKGND and WM_PAINT.
#pragma once

#include "window_table.h"

#include <w32layer/client_area.h>

#include <windows.h>

#include <optional>
#include <variant>

namespace w32layer {

// The client area of `window`, at 0, 0.
RECT client_rect_of(const Window &window);

// Adds `area` (client pixels) to the update region of `window`, which a visible window of a
// registered class has; with `erase`, its background is erased when it is painted. Under the
// table's lock.
void invalidate(Window &window, const RECT &area, bool erase);

// Program thread: the WM_PAINT that GetMessageA takes when nothing is queued, for the first
// visible window with something to paint.
std::optional<MSG> pending_paint();

// Draws `shape` through `dc`, clipped to what its paint may touch; false when `dc` is not
// the device context of a paint in progress.
bool draw(HDC dc, std::variant<FilledRect, DrawnText> shape);

// DefWindowProcA's WM_ERASEBKGND: fills the client area with the class brush; whether it did.
LRESULT erase_background(HWND window, HDC dc);
// DefWindowProcA's WM_PAINT: an empty paint, which makes the window valid.
void paint_nothing(HWND window);

}  // namespace w32layer
