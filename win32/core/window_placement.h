// Where a top-level window goes: its frame, and the place and size Windows picks when the
// program leaves them to it (CW_USEDEFAULT).
#pragma once

#include <windows.h>

namespace w32layer {

// How far the frame of a top-level window of `style` reaches out from its client area on
// each side: the sizing or dialog border, and the caption above.
RECT frame_of(DWORD style);

// The client area on the screen of a top-level window created with these coordinates (the
// frame's outer rectangle, as CreateWindowExA takes it). An overlapped window placed by
// default is the `cascade`-th such window: Windows steps each one down and to the right of the
// last, and gives it three quarters of the screen. A pop-up takes CW_USEDEFAULT as 0.
RECT top_level_client(DWORD style, int x, int y, int width, int height, SIZE screen, int cascade);

}  // namespace w32layer
