// The front end for a person at an X11 display: the program's dialogs, windows and message
// boxes as real windows, drawn with FLTK in the look of Windows 95.
#pragma once

#include <w32layer/win_main.h>

namespace w32layer::fltk {

// Opens the display that DISPLAY names; false when there is none or it cannot be opened.
bool open_display();

// Runs the program until it ends and returns its exit code. The display must be open.
int run(WinMainEntry entry);

}  // namespace w32layer::fltk
