#include "number_parse.h"

#include <cstdlib>
#include <string>

namespace w32layer::crt {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Far beyond any exponent that still changes a double, yet far from overflowing.
constexpr long long exponent_limit = 1'000'000'000'000LL;

}  // namespace

double parse_atof(std::string_view text) {
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    while (is_space(at(i)))
        ++i;

    // The number is rewritten as [sign]digits'e'exponent, without a decimal point, so
    // that strtod reads it the same in every locale.
    std::string normalised;
    if (at(i) == '+' || at(i) == '-')
        normalised += text[i++];
    std::size_t digits = 0;
    for (; is_digit(at(i)); ++i, ++digits)
        normalised += text[i];
    long long exponent = 0;
    if (at(i) == '.') {
        for (++i; is_digit(at(i)); ++i, ++digits, --exponent)
            normalised += text[i];
    }
    if (digits == 0)
        return 0.0;

    const char letter = at(i);
    if (letter == 'e' || letter == 'E' || letter == 'd' || letter == 'D') {
        std::size_t k = i + 1;
        const bool negative = at(k) == '-';
        if (at(k) == '+' || at(k) == '-')
            ++k;
        long long written = 0;
        for (; is_digit(at(k)); ++k)
            if (written < exponent_limit)
                written = written * 10 + (at(k) - '0');
        exponent += negative ? -written : written;
    }
    normalised += 'e';
    normalised += std::to_string(exponent);
    return std::strtod(normalised.c_str(), nullptr);
}

}  // namespace w32layer::crt
