// Window behaviour shared by the API functions, the controls and the dialog manager.
#pragma once

#include <windows.h>

namespace w32layer {

// What a window does with a message its procedure leaves alone (DefWindowProcA): the close
// box gives WM_CLOSE, WM_CLOSE destroys the window, the background is erased with the class
// brush, WM_PAINT makes the window valid; everything else gives 0.
LRESULT CALLBACK default_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Gives `window` the keyboard focus within its top-level window.
void set_focus(HWND window);

// Sends WM_COMMAND with notification `code` from `control` to the window it sits in.
void notify_parent(HWND control, WORD code);

}  // namespace w32layer
