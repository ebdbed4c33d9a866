// The process entry of a program: the layer calls WinMain as Windows would, with a front end
// for the person running it: real windows when there is a display, else the terminal.
#include <windows.h>

#include "fltk_front_end.h"
#include "terminal_front_end.h"

int main()
{
    if (w32layer::fltk::open_display())
        return w32layer::fltk::run(WinMain);
    return w32layer::console::run(WinMain);
}
