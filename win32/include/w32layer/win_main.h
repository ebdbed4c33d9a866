// The program's entry point, as the layer's front ends call it.
#pragma once

#include <windows.h>

namespace w32layer {

using WinMainEntry = int(WINAPI *)(HINSTANCE, HINSTANCE, LPSTR, int);

}  // namespace w32layer
