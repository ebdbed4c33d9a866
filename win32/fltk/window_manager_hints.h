// What the window manager is told of a window beyond FLTK's own hints: the title-bar
// buttons and frame its style asks for, where its frame goes, and the window it must stay
// above. Window managers read these when they take a window on, which happens as it is
// first shown, so they are sent right behind FLTK's request to show it.
#pragma once

#include <w32layer/display.h>

class Fl_Window;

namespace w32layer::fltk {

// Asks the display for the names these hints use; once, before any window is shown, so
// that no round trip to the display comes between showing a window and hinting it.
void prepare_window_manager_hints();

// Call right after the first show() of the window that shows `state`. Its frame: a caption
// with the close box for WS_SYSMENU (and the window menu, except on a dialog with
// DS_MODALFRAME), the minimize box for WS_MINIMIZEBOX, the maximize box for WS_MAXIMIZEBOX, a
// resizing border for WS_THICKFRAME, no frame at all without WS_CAPTION. Where the window
// was placed goes the top left corner of its frame for a dialog (as a template places it),
// of its client area for any other window (as the layer places it inside Windows' frame).
// An owned window has no button in the task bar, and stays above `below`, as owned windows
// do on Windows.
void hint_window_manager(Fl_Window &window, const display::WindowState &state, Fl_Window *below);

// Asks the window manager to raise the shown `window` and give it the keyboard.
void activate(Fl_Window &window);

}  // namespace w32layer::fltk
