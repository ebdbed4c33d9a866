#include "number_format.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace w32layer::crt {

namespace {

// Every double is a dyadic fraction, so its decimal expansion ends: at most 309 digits
// before the point and 1074 after it. glibc prints that expansion exactly.
constexpr int exact_decimals = 1074;
constexpr std::size_t exact_capacity = 309 + 1 + exact_decimals + 1;

// Adds one unit in the last place to a digit string that may contain a '.'.
void increment(std::string &digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it == '.')
            continue;
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

std::string format_fixed(double value, int precision) {
    if (precision < 0)
        precision = 6;
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";

    std::array<char, exact_capacity> exact;
    const int length =
        std::snprintf(exact.data(), exact.size(), "%.*f", exact_decimals, std::fabs(value));
    const std::string_view expansion(exact.data(), static_cast<std::size_t>(length));
    const std::size_t point = expansion.find('.');
    const std::size_t kept = static_cast<std::size_t>(precision);

    std::string digits(expansion.substr(0, point));
    if (kept > 0) {
        digits += '.';
        digits += expansion.substr(point + 1, kept);
        if (kept > exact_decimals)
            digits.append(kept - exact_decimals, '0');
    }
    // The expansion is exact, so a next digit of 5 or more means at least half a unit:
    // a tie goes away from zero like everything above it.
    if (kept < exact_decimals && expansion[point + 1 + kept] >= '5')
        increment(digits);
    return std::signbit(value) ? "-" + digits : digits;
}

}  // namespace w32layer::crt
