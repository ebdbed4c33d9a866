// The window classes the program registers with RegisterClassA.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace w32layer {

struct WindowClass {
    ATOM atom;
    std::string name;
    UINT style;
    WNDPROC procedure;
    HINSTANCE instance;
    HICON icon;
    HCURSOR cursor;
    HBRUSH background;
};

// The class that `name` names: its name in any case, or its atom (MAKEINTATOM).
std::optional<WindowClass> find_class(LPCSTR name);

// Forgets the last program's classes.
void forget_classes();

}  // namespace w32layer
