/*
 * Appends to a window's drawing record and keeps it short: a filled rectangle first drops the
 * earlier operations whose part inside the client area it covers, while drawn text removes
 * nothing.
 */
#include "paint_record.h"

#include "rects.h"

#include <algorithm>

namespace w32layer {
namespace {

// The part of the client area the operation has changed.
RECT touched(const Drawing &drawing)
{
    if (const auto *fill = std::get_if<FilledRect>(&drawing.shape))
        return intersection(fill->area, drawing.clip);
    return intersection(std::get<DrawnText>(drawing.shape).extent, drawing.clip);
}

}  // namespace

void add_drawing(PaintRecord &record, Drawing drawing, const RECT &client)
{
    if (std::holds_alternative<FilledRect>(drawing.shape)) {
        RECT covered = touched(drawing);
        // An unclipped fill of 0, 0, 50, 50 drops a fill of 10, 10, 40, 40 but keeps one reaching
        // to 60.
        std::erase_if(record, [&](const Drawing &earlier) {
            return contains(covered, intersection(touched(earlier), client));
        });
    }
    record.push_back(std::move(drawing));
}

}  // namespace w32layer
