/*
 * Hands out fixed handles for the stock brushes and turns such a handle back into its colour. Both
 * directions search the same table and compute handles with handle_of, so nothing is allocated and
 * no state is kept.
 */
#include "stock_objects.h"

#include <cstdint>
#include <cstdio>

namespace w32layer {
namespace {

struct StockBrush {
    int index;                       // the GetStockObject index
    std::optional<COLORREF> colour;  // none: the hollow brush
};

const StockBrush stock_brushes[] = {
    {WHITE_BRUSH, RGB(255, 255, 255)}, {LTGRAY_BRUSH, RGB(192, 192, 192)}, {GRAY_BRUSH, RGB(128, 128, 128)},
    {DKGRAY_BRUSH, RGB(64, 64, 64)},   {BLACK_BRUSH, RGB(0, 0, 0)},        {NULL_BRUSH, std::nullopt},
};

// Stock objects have fixed handles, the same in every program.
constexpr std::uintptr_t first_stock_handle = 0x01900010;

HBRUSH handle_of(int index)
{
    // Handles lie 4 apart, so GRAY_BRUSH (index 2) becomes 0x01900018.
    return reinterpret_cast<HBRUSH>(first_stock_handle + 4 * static_cast<std::uintptr_t>(index));
}

}  // namespace

std::optional<COLORREF> brush_colour(HBRUSH brush)
{
    // A caller cannot tell the hollow brush from an unknown handle here, as both give nullopt.
    for (const StockBrush &stock : stock_brushes)
        if (handle_of(stock.index) == brush)
            return stock.colour;
    return std::nullopt;
}

}  // namespace w32layer

using namespace w32layer;

HGDIOBJ WINAPI GetStockObject(int i)
{
    for (const StockBrush &stock : stock_brushes)
        if (stock.index == i)
            return handle_of(i);
    std::fprintf(stderr, "win32 layer: GetStockObject: only the stock brushes are supported\n");
    return nullptr;
}
