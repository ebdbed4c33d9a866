// What a character typed into a single-line edit does to its text.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace w32layer {

// The edit's text after `character` (a WM_CHAR) was typed at the caret, which stays at the
// end: printable characters are inserted, Backspace deletes the last one, and with
// ES_NUMBER only digits are taken. Nothing when the text does not change.
std::optional<std::string> text_after_typing(std::string text, DWORD style, unsigned char character);

}  // namespace w32layer
