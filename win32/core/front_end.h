// What a front end (headless, or one that draws) tells the core and asks of it.
#pragma once

#include "paint_record.h"

#include <w32layer/clock.h>
#include <w32layer/mouse.h>

#include <windows.h>

#include <functional>
#include <string_view>

namespace w32layer::front_end {

// The module handle the program's WinMain receives.
HINSTANCE program_instance();

// A dialog font's average character width and height in pixels: a dialog unit is a
// quarter of the first and an eighth of the second.
struct BaseUnits {
    int x;
    int y;
};
using BaseUnitsOf = std::function<BaseUnits(std::string_view font_name, int point_size)>;
// Set before the program starts.
void set_base_units(BaseUnitsOf base_units);
BaseUnits base_units(std::string_view font_name, int point_size);

// The size in pixels of one line of Windows-1252 text in the font a device context starts
// with (the system font), as the front end draws it. Set before the program starts.
using TextExtentOf = std::function<SIZE(std::string_view text)>;
void set_text_extent(TextExtentOf text_extent);
SIZE text_extent(std::string_view text);

// The screen in pixels, that windows placed by default are placed on. Set before the program starts.
void set_screen_size(SIZE size);
SIZE screen_size();

// What the client area of a window of a registered class shows (see paint_record.h); empty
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

// Forgets the last program's windows, classes, queue, quit state, keyboard and mouse state
// and loaded icons, and starts the clock of `kind` at 0. Registered devices and resources stay.
void reset_program_state(ClockKind kind);

}  // namespace w32layer::front_end
