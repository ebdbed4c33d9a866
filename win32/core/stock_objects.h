// The stock brushes that GetStockObject hands out.
#pragma once

#include <windows.h>

#include <optional>

namespace w32layer {

// The colour `brush` paints with; none for the hollow brush and for what is not a brush.
std::optional<COLORREF> brush_colour(HBRUSH brush);

}  // namespace w32layer
