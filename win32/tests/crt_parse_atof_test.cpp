/*
 * Checks that parse_atof reads the longest number at the start of a text and gives 0 when there is
 * none. One table of texts and values serves two tests, the second of which runs it again under a
 * locale with a decimal comma and expects the same results. That locale is process-wide state, so
 * a guard object puts the old one back.
 */
#include "number_parse.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace w32layer::crt {
namespace {

struct AtofCase {
    std::string text;
    double expected;
};

// D works as an exponent letter like E, and an exponent without digits is dropped, so "1e+" is 1.
// Hex, inf and nan are not numbers here: "0x10" stops after its 0. In the last two rows the zeros
// and the exponent cancel out, 10^-401 x 10^401 = 1, so neither may overflow or underflow by
// itself.
const AtofCase atof_cases[] = {
    {"25.5", 25.5},
    {"25,5", 25.0},
    {"", 0.0},
    {"1d2", 100.0},
    {"1D-1", 0.1},
    {"1e", 1.0},
    {"1e+", 1.0},
    {"1E-x", 1.0},
    {"2D+3", 2000.0},
    {"1.5e2x", 150.0},
    {"0x10", 0.0},
    {"inf", 0.0},
    {"-infinity", 0.0},
    {"nan", 0.0},
    {"  -3.5x", -3.5},
    {" \t\n\v\f\r7", 7.0},
    {".5", 0.5},
    {"-.5", -0.5},
    {"5.", 5.0},
    {".", 0.0},
    {"+", 0.0},
    {"-", 0.0},
    {"+.e1", 0.0},
    {"e5", 0.0},
    {"1..5", 1.0},
    {"1e2e3", 100.0},
    {"0.1", 0.1},
    {"1e400", HUGE_VAL},
    {"-1e400", -HUGE_VAL},
    {"1e-400", 0.0},
    {"1e99999999999999999999999", HUGE_VAL},
    {"12345678901234567890123456789", 1.2345678901234568e28},
    {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
    {"9007199254740993", 9007199254740992.0},  // 2^53 + 1: a tie, to even
    {"0." + std::string(400, '0') + "1e401", 1.0},
    {"1" + std::string(400, '0') + "e-400", 1.0},
};

TEST(CrtParseAtof, ReadsTheLongestNumberPrefix) {
    for (const AtofCase &c : atof_cases)
        EXPECT_EQ(parse_atof(c.text), c.expected) << '"' << c.text << '"';
}

TEST(CrtParseAtof, KeepsTheSignOfZero) {
    // 0.0 and -0.0 compare equal, so the table cannot show the difference and the sign bit is
    // tested directly.
    EXPECT_TRUE(std::signbit(parse_atof("-0.0")));
    EXPECT_FALSE(std::signbit(parse_atof("0")));
}

TEST(CrtParseAtof, StopsAtTheEndOfTheView) {
    const std::string text = "12345";
    // The view covers "12" but the characters after it are digits too, so reading on to a NUL
    // would give 12345.
    EXPECT_EQ(parse_atof(std::string_view(text).substr(0, 2)), 12.0);
}

// Restores the numeric locale a test changed.
class NumericLocale {
public:
    // Passing nullptr only asks for the current name. It is copied because a later setlocale call
    // may overwrite the returned text.
    NumericLocale() : saved_(std::setlocale(LC_NUMERIC, nullptr)) {}
    ~NumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    // Takes the first of these locales that is installed. A failed setlocale changes nothing, so
    // false means the old locale is still in force.
    bool use_comma_locale() {
        for (const char *name : {"fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR", "de_DE"})
            if (std::setlocale(LC_NUMERIC, name) != nullptr)
                return true;
        return false;
    }

private:
    std::string saved_;
};

TEST(CrtParseAtof, IgnoresTheProcessLocale) {
    // Declared before the locale changes, so its destructor also runs when the skip or the failed
    // assertion below returns early.
    NumericLocale locale;
    if (!locale.use_comma_locale())
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    for (const AtofCase &c : atof_cases)
        EXPECT_EQ(parse_atof(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace w32layer::crt
