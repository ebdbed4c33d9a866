// The C entry points that the programs reach through the redirections in include/.
#include "number_parse.h"
#include "printf_format.h"

#include <climits>
#include <cstdarg>
#include <cstring>

// Like Windows' sprintf, it takes no buffer size: the caller's buffer must hold the result.
extern "C" int w32_crt_sprintf(char *buffer, const char *format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::optional<std::string> text = w32layer::crt::format_printf(format, args);
    va_end(args);
    if (!text || text->size() > INT_MAX) {
        buffer[0] = '\0';
        return -1;
    }
    std::memcpy(buffer, text->c_str(), text->size() + 1);
    return static_cast<int>(text->size());
}

extern "C" double w32_crt_atof(const char *text) { return w32layer::crt::parse_atof(text); }
