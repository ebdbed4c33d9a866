// The Windows C runtime's printf formatting, for the programs' sprintf.
#pragma once

#include <cstdarg>
#include <optional>
#include <string>

namespace w32layer::crt {

// Formats like the C printf family for the conversions d i u o x X c s p % f F e E g G,
// the flags - + space # 0, width and precision (digits or '*') and the lengths hh h l ll z.
// Fixed notation rounds as format_fixed does; %p prints the address in upper-case hex
// digits, zero-padded to the width of a pointer, as Windows does. A directive outside that
// set is copied as written and takes no argument. nullopt when a piece cannot be formatted
// (a width or precision beyond what the C library can produce).
std::optional<std::string> format_printf(const char *format, std::va_list args);

}  // namespace w32layer::crt
