// Rectangle arithmetic in pixels. A rectangle with right <= left or bottom <= top is empty.
#pragma once

#include <windows.h>

namespace w32layer {

bool is_empty(const RECT &rect);
RECT intersection(const RECT &a, const RECT &b);
// The smallest rectangle holding both; an empty one adds nothing.
RECT bounding(const RECT &a, const RECT &b);
// Every pixel of `inner` is in `outer` (an empty `inner` always is).
bool contains(const RECT &outer, const RECT &inner);

}  // namespace w32layer
