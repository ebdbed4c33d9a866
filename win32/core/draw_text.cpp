// DrawTextA on a single line, measured in the front end's system font.
#include "front_end.h"
#include "painting.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace w32layer {
namespace {

constexpr UINT supported_formats = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX;

// Where a text of `size` sits in `layout`. Only a single line is placed vertically.
RECT place(const RECT &layout, SIZE size, UINT format)
{
    LONG left = layout.left, top = layout.top;
    if (format & DT_CENTER)
        left = (layout.left + layout.right - size.cx) / 2;
    else if (format & DT_RIGHT)
        left = layout.right - size.cx;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = (layout.top + layout.bottom - size.cy) / 2;
        else if (format & DT_BOTTOM)
            top = layout.bottom - size.cy;
    }
    return RECT{left, top, left + size.cx, top + size.cy};
}

int refuse(const char *why)
{
    std::fprintf(stderr, "win32 layer: DrawTextA: %s\n", why);
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

}  // namespace
}  // namespace w32layer

using namespace w32layer;

int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, RECT *lprc, UINT format)
{
    if (!lpchText || !lprc || cchText < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string text(lpchText, cchText == -1 ? std::strlen(lpchText) : static_cast<std::size_t>(cchText));
    if (format & ~supported_formats)
        return refuse("only DT_SINGLELINE, DT_NOPREFIX and the alignments are supported");
    if (!(format & DT_SINGLELINE) && text.find_first_of("\r\n") != std::string::npos)
        return refuse("texts of several lines are not supported");
    if (!(format & DT_NOPREFIX) && text.find('&') != std::string::npos)
        return refuse("'&' prefixes are not supported; use DT_NOPREFIX");
    RECT extent = place(*lprc, front_end::text_extent(text), format);
    if (!draw(hdc, DrawnText{text, *lprc, format, extent})) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // The height of the text; below a centred or bottom line, how far its bottom is from the top.
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        return extent.bottom - lprc->top;
    return extent.bottom - extent.top;
}
