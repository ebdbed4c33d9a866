/*
 * Checks how format_fixed writes a double in fixed notation, using two kinds of reference. Where
 * the exact binary value is a tie, or the result is known by hand, a table gives the text, since
 * glibc would round such ties to even. Elsewhere snprintf supplies the expected text, so the
 * values used there must not be ties at the precisions tried. The remaining tests cover a negative
 * precision, padding and non-finite values.
 */
#include "number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace w32layer::crt {
namespace {

struct FixedCase {
    double value;
    int precision;
    const char *expected;
};

TEST(CrtFormatFixed, RoundsTheExactValueHalfAwayFromZero) {
    // 0.1953125 is exact in binary, so at six places its last 5 is a true tie and goes up to
    // 0.195313. 2.675 is stored slightly below its decimal form and goes down to 2.67. The sign
    // survives rounding to zero, as in -0.000.
    const FixedCase cases[] = {
        {0.1953125, 6, "0.195313"},       // glibc: 0.195312
        {128 * 10.0 / 4096.0, 3, "0.313"}, // 0.3125; glibc: 0.312
        {1599.9755859375, 6, "1599.975586"},
        {24.4384765625, 6, "24.438477"},
        {25.0, 6, "25.000000"},
        {-0.0625, 3, "-0.063"},
        {0.125, 2, "0.13"},
        {0.5, 0, "1"},
        {1.5, 0, "2"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.0, 6, "0.000000"},
        {-0.0, 2, "-0.00"},
        {999.9996, 3, "1000.000"},  // the carry runs through the point
        {9.5, 0, "10"},
        {0.0001, 3, "0.000"},
        {-0.0001, 3, "-0.000"},
        // Not ties: the exact binary values lie below or above the decimal ones.
        {2.675, 2, "2.67"},
        {9.9995, 3, "9.999"},
        {1.005, 2, "1.00"},
        {0.045, 2, "0.04"},
        {1.0000005, 6, "1.000001"},
        {1e22, 1, "10000000000000000000000.0"},
    };
    for (const FixedCase &c : cases)
        EXPECT_EQ(format_fixed(c.value, c.precision), c.expected)
            << c.value << " at " << c.precision;
}

TEST(CrtFormatFixed, ANegativePrecisionMeansSix) {
    EXPECT_EQ(format_fixed(0.1953125, -1), "0.195313");
}

TEST(CrtFormatFixed, NonTiesAgreeWithTheCLibrary) {
    // Away from ties both round to nearest; the largest and smallest doubles show that
    // every digit of the expansion is kept.
    const double values[] = {std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(), 1.0 / 3.0, -2.0 / 3.0,
                             123456.789, 6.02214076e23};
    for (const double value : values) {
        // 1074 is the number of decimals the smallest double needs to be written exactly.
        for (const int precision : {0, 1, 6, 17, 40, 1074}) {
            // The longest text is the largest double at 1074 places: 309 digits, the point, 1074
            // decimals and the NUL, 1385 bytes in all.
            char expected[2048];
            std::snprintf(expected, sizeof expected, "%.*f", precision, value);
            EXPECT_EQ(format_fixed(value, precision), expected) << value << " at " << precision;
        }
    }
}

TEST(CrtFormatFixed, PrecisionBeyondTheExpansionPadsWithZeros) {
    EXPECT_EQ(format_fixed(0.5, 1100), "0." + std::string("5") + std::string(1099, '0'));
}

TEST(CrtFormatFixed, InfinitiesAndNanReadAsTheCLibraryWritesThem) {
    EXPECT_EQ(format_fixed(std::numeric_limits<double>::infinity(), 6), "inf");
    EXPECT_EQ(format_fixed(-std::numeric_limits<double>::infinity(), 3), "-inf");
    EXPECT_EQ(format_fixed(std::numeric_limits<double>::quiet_NaN(), 6), "nan");
    // A NaN's sign is read from its sign bit, since no comparison with zero could tell it.
    EXPECT_EQ(format_fixed(-std::numeric_limits<double>::quiet_NaN(), 6), "-nan");
}

}  // namespace
}  // namespace w32layer::crt
