// The front end for a terminal: the program runs on the real clock and a person plays the
// user with typed commands, seeing the window's controls and each message box as text.
#pragma once

#include <w32layer/headless.h>

namespace w32layer::console {

// Runs the program until it ends, or until its input ends (the window is then closed as
// a user would close it); returns the program's exit code.
int run(headless::WinMainEntry entry);

}  // namespace w32layer::console
