/*
 * Intersects, joins and compares rectangles, with is_empty settling the special cases of the other
 * functions.
 */
#include "rects.h"

#include <algorithm>

namespace w32layer {

bool is_empty(const RECT &rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT intersection(const RECT &a, const RECT &b)
{
    // Takes the inner edges: {0, 0, 10, 10} and {5, 5, 20, 20} give {5, 5, 10, 10}. Rectangles
    // that merely touch have nothing in common and give all zeros.
    RECT common{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    return is_empty(common) ? RECT{} : common;
}

RECT bounding(const RECT &a, const RECT &b)
{
    if (is_empty(a))
        return b;
    if (is_empty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

bool contains(const RECT &outer, const RECT &inner)
{
    return is_empty(inner) || (outer.left <= inner.left && outer.top <= inner.top &&
                               outer.right >= inner.right && outer.bottom >= inner.bottom);
}

}  // namespace w32layer
