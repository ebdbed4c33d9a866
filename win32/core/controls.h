// The built-in control classes that dialog templates name: BUTTON, EDIT and STATIC.
#pragma once

#include <windows.h>

#include <string_view>

namespace w32layer {

// The window procedure of a built-in class (the name in any case); null for an unknown one.
WNDPROC builtin_class_procedure(std::string_view class_name);

bool is_push_button(DWORD button_style);

}  // namespace w32layer
