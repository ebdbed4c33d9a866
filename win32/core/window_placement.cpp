/*
 * Works out the frame around a top-level window from its style, and its client area from the
 * coordinates given at creation. Defaults are filled in first, then the frame is taken off each
 * side.
 */
#include "window_placement.h"

#include <algorithm>

namespace w32layer {
namespace {

// Windows 95 metrics at 96 dots per inch: SM_CXFRAME, SM_CXDLGFRAME, SM_CXBORDER, SM_CYCAPTION.
constexpr LONG sizing_border = 4;
constexpr LONG dialog_border = 3;
constexpr LONG thin_border = 1;
constexpr LONG caption_height = 18;
// The step between windows placed by default: a caption and a sizing border.
constexpr LONG cascade_step = caption_height + 2 * sizing_border;
constexpr int cascade_slots = 8;

LONG border_of(DWORD style)
{
    if (style & WS_THICKFRAME)
        return sizing_border;
    if (style & WS_DLGFRAME)
        return dialog_border;
    return (style & WS_BORDER) ? thin_border : 0;
}

}  // namespace

RECT frame_of(DWORD style)
{
    LONG border = border_of(style);
    // WS_CAPTION is made of the WS_BORDER and WS_DLGFRAME bits, so both must be set. A sizing
    // window with a caption gets {4, 22, 4, 4}.
    LONG caption = (style & WS_CAPTION) == WS_CAPTION ? caption_height : 0;
    return RECT{border, border + caption, border, border};
}

RECT top_level_client(DWORD style, int x, int y, int width, int height, SIZE screen, int cascade)
{
    bool overlapped = (style & WS_POPUP) == 0;
    if (x == CW_USEDEFAULT) {
        // The step is 26 pixels: cascade 0 lands at 26, 7 at 208, and 8 starts again at 26.
        LONG step = overlapped ? cascade_step * (cascade % cascade_slots + 1) : 0;
        x = y = static_cast<int>(step);
    }
    // A default width decides the height too, and the `height` passed in is ignored, just as `y`
    // is with a default `x`.
    if (width == CW_USEDEFAULT) {
        width = overlapped ? static_cast<int>(screen.cx * 3 / 4) : 0;
        height = overlapped ? static_cast<int>(screen.cy * 3 / 4) : 0;
    }
    RECT frame = frame_of(style);
    LONG left = x + frame.left, top = y + frame.top;
    // A window smaller than its frame gets an empty client area instead of an inverted one.
    LONG right = std::max(left, static_cast<LONG>(x + width - frame.right));
    LONG bottom = std::max(top, static_cast<LONG>(y + height - frame.bottom));
    return RECT{left, top, right, bottom};
}

}  // namespace w32layer
