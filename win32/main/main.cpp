// The process entry of a program: the layer calls WinMain as Windows would, with a front end
// for the person running it.
#include <windows.h>

#include "terminal_front_end.h"

int main()
{
    return w32layer::console::run(WinMain);
}
