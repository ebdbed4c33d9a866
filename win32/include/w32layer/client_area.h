// What a front end shows of the client area of a window of a registered class, and what the
// user does to it with the mouse and the window's frame. The client area is what the
// program drew on it: the drawing operations in order, oldest first, in client pixels. A
// front end shows the window by replaying them, each clipped to its clip rectangle. An
// operation wholly hidden by a later fill, or by a fill and the edge of the client area, is
// dropped, so that the record holds no more than what can be seen. Texts are Windows-1252.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace w32layer {

enum class MouseButton { left, right };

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

}  // namespace w32layer

namespace w32layer::front_end {

// The size in pixels of one line of Windows-1252 text in the font a device context starts
// with (the system font), as the front end draws it. Set before the program starts.
using TextExtentOf = std::function<SIZE(std::string_view text)>;
void set_text_extent(TextExtentOf text_extent);

// The screen in pixels, that windows placed by default are placed on. Set before the program starts.
void set_screen_size(SIZE size);

// What the client area of a window of a registered class shows (see Drawing); empty
// for other windows and for handles that are not windows. Any thread.
PaintRecord drawing_of(HWND window);
// The size of a window's client area; zero for a handle that is not a window. Any thread.
SIZE client_size(HWND window);
// Called on the program thread whenever a window has finished a paint (EndPaint), so that a
// front end shows the window's drawing again. Set before the program starts.
using PaintListener = std::function<void(HWND window)>;
void set_paint_listener(PaintListener listener);

// Keys held while the mouse is used, for the MK_ flags of mouse messages.
struct HeldKeys {
    bool shift = false;
    bool control = false;
};
// The user pressed (`down`) or released `button` at `point` in the client area of `window`,
// the window under the pointer. The program gets WM_LBUTTONDOWN, WM_LBUTTONUP and the like
// with the point in lParam and the MK_ flags of the buttons then held and `keys` in wParam.
// A second press of the same button within 500 ms and 2 pixels of the first is a double
// click, which a window whose class has CS_DBLCLKS gets as WM_LBUTTONDBLCLK (or
// WM_RBUTTONDBLCLK) and any other window as a second press. Like all the user's input, it is
// lost when the window is disabled. Any thread.
void mouse_button(HWND window, MouseButton button, bool down, POINT point, HeldKeys keys = {});

// The user gave `window`'s client area a new size (by dragging its frame, or the front end's
// window changed size). The program thread applies it as Windows does: the window takes the
// size, gets WM_SIZE, and what needs painting again is painted (all of the client area for a
// class with CS_HREDRAW or CS_VREDRAW that changed that way, else what the window gained).
// Any thread; returns at once.
void resize_client(HWND window, SIZE client);

}  // namespace w32layer::front_end
