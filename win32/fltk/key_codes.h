// The Windows virtual key of an FLTK key, as a US keyboard layout names them.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

namespace w32layer::fltk {

// The virtual key of FLTK key `key` (Fl::event_key()); VK_PACKET for a key that only types
// a character, 0 for a key Windows' programs never see.
WPARAM virtual_key(int key, bool types_character);

// The Windows-1252 character that a key's UTF-8 text (Fl::event_text()) stands for; 0 for
// none, or for one that Windows-1252 lacks.
char typed_character(std::string_view utf8);

}  // namespace w32layer::fltk
