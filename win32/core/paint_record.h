// What a window's client area shows: the drawing operations made on it, oldest first, in
// client pixels. A front end shows the window by replaying them in order, each clipped to
// its clip rectangle. An operation wholly hidden by a later fill, or by a fill and the edge
// of the client area, is dropped, so that the record holds no more than what can be seen.
#pragma once

#include <windows.h>

#include <string>
#include <variant>
#include <vector>

namespace w32layer {

// A rectangle filled with a brush's colour, as erasing the background with the class brush does.
struct FilledRect {
    RECT area;
    COLORREF colour;
};

// A text drawn with DrawTextA in the font a device context starts with (the system font).
struct DrawnText {
    std::string text;  // Windows-1252, as drawn
    RECT layout;       // the rectangle given to DrawTextA
    UINT format;       // its DT_ flags
    RECT extent;       // where the text sits: its measured size placed in `layout` as `format` says
};

struct Drawing {
    RECT clip;  // what the operation may touch: the update rectangle of the paint that made it
    std::variant<FilledRect, DrawnText> shape;
};

using PaintRecord = std::vector<Drawing>;

// Adds `drawing` at the end, dropping the earlier operations that it hides within
// `client`, the client area as it is now (what lay outside it is gone).
void add_drawing(PaintRecord &record, Drawing drawing, const RECT &client);

}  // namespace w32layer
