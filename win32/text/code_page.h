// Conversions between the programs' ANSI code page, Windows-1252, and the Unicode forms
// around it: UTF-16 in compiled resources, UTF-8 for showing texts to people.
//
// Windows-1252 leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D undefined: read, they become U+FFFD;
// they are never written. Whatever Windows-1252 cannot hold is written as '?', one per
// character, and so is every byte or code unit that is not valid in the source encoding.
// The conversions never throw on any input; they throw std::runtime_error only when the
// C library has no converter for these encodings at all (a broken installation).
#pragma once

#include <string>
#include <string_view>

namespace w32layer {

std::string utf16le_to_cp1252(std::u16string_view text);
std::string cp1252_to_utf8(std::string_view text);
std::string utf8_to_cp1252(std::string_view text);

}  // namespace w32layer
