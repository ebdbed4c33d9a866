// The core's side of the drawing record of client_area.h.
#pragma once

#include <w32layer/client_area.h>

#include <windows.h>

namespace w32layer {

// Adds `drawing` at the end, dropping the earlier operations that it hides within
// `client`, the client area as it is now (what lay outside it is gone).
void add_drawing(PaintRecord &record, Drawing drawing, const RECT &client);

}  // namespace w32layer
