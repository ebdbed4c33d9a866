/*
 * Expands a printf format into a string, leaving integers, text, pointers and exponent forms to
 * snprintf and laying out fixed notation itself around format_fixed. format_printf copies plain
 * characters and hands what follows a '%' to read_directive; the conversion letter of the
 * Directive it returns then picks the append function. They share one output string and one
 * argument list, passed by reference so that each read moves it on for the next directive. Values
 * must therefore be taken in format order, '*' fields first, and with the type that the length and
 * conversion call for.
 */
#include "printf_format.h"

#include "number_format.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <sys/types.h>

namespace w32layer::crt {

namespace {

// One conversion directive, its '*' fields already taken from the arguments.
struct Directive {
    std::string flags;
    int width = -1;      // none
    int precision = -1;  // none
    std::string length;
    char conversion = '\0';

    bool has(char flag) const { return flags.find(flag) != std::string::npos; }
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Saturates at INT_MAX: once the value has passed it, further digits are consumed but no longer
// added, so the long long cannot overflow. Without digits the result is 0, which is how "%.f"
// comes to have precision 0.
int read_number(const char *&p) {
    long long value = 0;
    for (; is_digit(*p); ++p)
        if (value <= INT_MAX)
            value = value * 10 + (*p - '0');
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Reads the directive after its '%'; `p` is left after the conversion letter, or at the
// end of the format when it stops first.
Directive read_directive(const char *&p, std::va_list &args) {
    Directive d;
    for (; *p != '\0' && std::string_view("-+ #0").find(*p) != std::string_view::npos; ++p)
        d.flags += *p;
    if (*p == '*') {
        ++p;
        d.width = va_arg(args, int);
        if (d.width < 0) {  // a negative '*' width means left-justified
            d.flags += '-';
            // INT_MIN has no positive counterpart in an int, so it becomes INT_MAX; -8 becomes the
            // flag '-' with width 8.
            d.width = d.width == INT_MIN ? INT_MAX : -d.width;
        }
    } else if (is_digit(*p)) {
        d.width = read_number(p);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            d.precision = va_arg(args, int);
            if (d.precision < 0)  // as if there were none
                d.precision = -1;
        } else {
            d.precision = read_number(p);
        }
    }
    // The longer spelling has to come first: were "l" tried before "ll", "%lld" would be read as
    // length l with conversion 'l'.
    for (const std::string_view length : {"hh", "h", "ll", "l", "z"}) {
        if (std::string_view(p).starts_with(length)) {
            d.length = length;
            p += length.size();
            break;
        }
    }
    if (*p != '\0')
        d.conversion = *p++;
    return d;
}

// The directive rewritten for snprintf with numbers instead of '*'.
std::string c_directive(const Directive &d, std::string_view length, char conversion) {
    // Fields left at -1 are absent and not written. Flags "-", width 8, precision 3, length "l"
    // and 'd' give "%-8.3ld".
    std::string c_format = "%" + d.flags;
    if (d.width >= 0)
        c_format += std::to_string(d.width);
    if (d.precision >= 0)
        c_format += "." + std::to_string(d.precision);
    c_format += length;
    c_format += conversion;
    return c_format;
}

// Measures with a first snprintf, then prints into the enlarged string. snprintf also writes a
// NUL, so the string grows by one byte more than the text and drops it afterwards: 42 with "%5d"
// adds 6 bytes and keeps 5. T must be the type that `c_format` names. When measuring fails, `out`
// is left as it was.
template <typename T>
bool append_c_format(std::string &out, const std::string &c_format, T value) {
    const int size = std::snprintf(nullptr, 0, c_format.c_str(), value);
    if (size < 0)
        return false;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(size) + 1);
    std::snprintf(out.data() + start, static_cast<std::size_t>(size) + 1, c_format.c_str(), value);
    out.pop_back();
    return true;
}

bool append_signed(std::string &out, const Directive &d, std::va_list &args) {
    // The length stays in the directive, so snprintf does the narrowing: 70000 with "%hd" prints
    // 4464.
    const std::string c_format = c_directive(d, d.length, d.conversion);
    if (d.length == "ll")
        return append_c_format(out, c_format, va_arg(args, long long));
    if (d.length == "l")
        return append_c_format(out, c_format, va_arg(args, long));
    if (d.length == "z")
        return append_c_format(out, c_format, va_arg(args, ssize_t));
    return append_c_format(out, c_format, va_arg(args, int));  // hh and h arrive promoted
}

bool append_unsigned(std::string &out, const Directive &d, std::va_list &args) {
    const std::string c_format = c_directive(d, d.length, d.conversion);
    if (d.length == "ll")
        return append_c_format(out, c_format, va_arg(args, unsigned long long));
    if (d.length == "l")
        return append_c_format(out, c_format, va_arg(args, unsigned long));
    if (d.length == "z")
        return append_c_format(out, c_format, va_arg(args, std::size_t));
    return append_c_format(out, c_format, va_arg(args, unsigned int));
}

// Takes the directive by value in order to fill in a default precision, which supplies the leading
// zeros: two digits for each byte, so 16 for an 8-byte pointer. The cast to uintmax_t matches the
// "j" length.
bool append_pointer(std::string &out, Directive d, std::va_list &args) {
    const auto address = reinterpret_cast<std::uintptr_t>(va_arg(args, void *));
    if (d.precision < 0)
        d.precision = static_cast<int>(2 * sizeof(void *));
    return append_c_format(out, c_directive(d, "j", 'X'), static_cast<std::uintmax_t>(address));
}

// Splits the sign from the digits so that zero padding can go between them: -3.14159 with "%08.2f"
// gives "-" and "3.14", 5 characters, then 3 zeros, hence "-0003.14". '-' outranks '0' and '+'
// outranks the blank. Infinities and NaN are padded with blanks even under '0'.
void append_fixed(std::string &out, const Directive &d, double value) {
    std::string body = format_fixed(value, d.precision);
    std::string sign;
    if (body.front() == '-') {
        sign = "-";
        body.erase(0, 1);
    } else if (d.has('+')) {
        sign = "+";
    } else if (d.has(' ')) {
        sign = " ";
    }
    const bool finite = std::isfinite(value);
    if (!finite && d.conversion == 'F') {
        for (char &c : body)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (finite && d.precision == 0 && d.has('#'))
        body += '.';

    const std::size_t shown = sign.size() + body.size();
    const std::size_t width = d.width > 0 ? static_cast<std::size_t>(d.width) : 0;
    const std::size_t padding = width > shown ? width - shown : 0;
    if (d.has('-'))
        out += sign + body + std::string(padding, ' ');
    else if (d.has('0') && finite)
        out += sign + std::string(padding, '0') + body;
    else
        out += std::string(padding, ' ') + sign + body;
}

// The caller's argument list, copied so that the directives can take from it in turn.
struct Arguments {
    // The destructor runs va_end on every return from format_printf, the early nullopt included.
    // Copying is deleted because a va_list may be duplicated only with va_copy.
    explicit Arguments(std::va_list source) { va_copy(list, source); }
    ~Arguments() { va_end(list); }
    Arguments(const Arguments &) = delete;
    Arguments &operator=(const Arguments &) = delete;
    std::va_list list;
};

}  // namespace

std::optional<std::string> format_printf(const char *format, std::va_list caller_args) {
    Arguments arguments(caller_args);
    std::va_list &args = arguments.list;
    std::string out;
    for (const char *p = format; *p != '\0';) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const char *start = p++;
        const Directive d = read_directive(p, args);
        bool formatted = true;
        switch (d.conversion) {
        case 'd':
        case 'i':
            formatted = append_signed(out, d, args);
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            formatted = append_unsigned(out, d, args);
            break;
        case 'c':
            formatted = append_c_format(out, c_directive(d, "", 'c'), va_arg(args, int));
            break;
        case 's':
            formatted = append_c_format(out, c_directive(d, "", 's'), va_arg(args, const char *));
            break;
        case 'p':
            formatted = append_pointer(out, d, args);
            break;
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            formatted = append_c_format(out, c_directive(d, "", d.conversion), va_arg(args, double));
            break;
        case 'f':
        case 'F':
            append_fixed(out, d, va_arg(args, double));
            break;
        case '%':
            out += '%';
            break;
        default:
            // Copies from the '%' to where reading stopped. A lone '%' at the end of the format
            // also lands here, with conversion '\0', and is printed as it stands.
            out.append(start, p);
            break;
        }
        // One failed piece discards all the text built so far; w32_crt_sprintf then empties the
        // buffer and returns -1.
        if (!formatted)
            return std::nullopt;
    }
    return out;
}

}  // namespace w32layer::crt
