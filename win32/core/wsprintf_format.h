// wsprintfA's formatting, which is not the C runtime's: no floating point, no '+' or blank
// flag, no '*', and a precision of 0 or none means at least one digit.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace w32layer {

// wsprintfA writes at most this many bytes, its terminating NUL included.
inline constexpr std::size_t wsprintf_limit = 1024;

struct WsprintfResult {
    std::string text;         // at most wsprintf_limit - 1 characters
    std::string unsupported;  // the directive formatting stopped at, when the layer lacks it
};

// Formats `format` with `args` as wsprintfA does. A directive reads
// %[-][#][0][width][.precision][h|l]type, its parts in that order, with the types
// c d i u x X s: h makes d i u x X short, l makes them 32-bit (as they already are), and hc,
// hs mean c, s. A zero character writes nothing; a null string shows "(null)"; '#' puts 0x or
// 0X before every hexadecimal value. A '%' followed by a character that means nothing in a
// directive yields that character (so %% gives %). Output past the limit is dropped. The
// wide forms (C S lc ls w...), %p and the I sizes are known to Windows but not to the layer:
// formatting stops there and `unsupported` names the directive.
WsprintfResult format_wsprintf(const char *format, std::va_list args);

}  // namespace w32layer
