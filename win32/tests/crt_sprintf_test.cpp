// sprintf as the programs call it: through the redirecting <stdio.h>.
#include <stdio.h>
#include <string.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

struct FixedCase {
    const char *format;
    double value;
    const char *expected;
};

TEST(CrtSprintf, FixedNotationRoundsHalfAwayFromZero) {
    // '-' overrides '0', and '+' overrides the blank flag. '#' keeps the point even without
    // decimals, so 2.5 becomes "3.". Zero padding goes after the sign, as in "-0003.14", but
    // infinities are padded with blanks. 2.25 is an exact tie and becomes 2.3.
    const FixedCase cases[] = {
        {"%lf", 0.1953125, "0.195313"},
        {"%lf", 1599.9755859375, "1599.975586"},
        {"%lf", 24.4384765625, "24.438477"},
        {"%lf", 25.0, "25.000000"},
        {"%f", 0.1953125, "0.195313"},
        {"%2.3f", 128 * 10.0 / 4096.0, "0.313"},
        {"%2.3f", 0.0, "0.000"},
        {"%2.3f", 9.9975585937, "9.998"},
        {"%.3f", -0.0625, "-0.063"},
        {"%8.2f", 3.14159, "    3.14"},
        {"%-8.2f|", 3.14159, "3.14    |"},
        {"%08.2f", -3.14159, "-0003.14"},
        {"%-08.2f|", -3.14159, "-3.14   |"},
        {"%+.1f", 2.25, "+2.3"},
        {"% .1f", 2.25, " 2.3"},
        {"%+ .1f", 2.25, "+2.3"},
        {"%.0f", 0.5, "1"},
        {"%#.0f", 2.5, "3."},
        {"%.0f", -0.5, "-1"},
        {"%2f", 1.0, "1.000000"},
        {"T = %lf C", 0.1953125, "T = 0.195313 C"},
        {"%f", INFINITY, "inf"},
        {"%F", -INFINITY, "-INF"},
        {"%F", NAN, "NAN"},
        {"%05f", INFINITY, "  inf"},
        {"%-6f|", -INFINITY, "-inf  |"},
        {"%+f", INFINITY, "+inf"},
    };
    for (const FixedCase &c : cases) {
        char buffer[128];
        const int length = sprintf(buffer, c.format, c.value);
        EXPECT_STREQ(buffer, c.expected) << c.format << " " << c.value;
        // The result counts the characters without the closing NUL.
        EXPECT_EQ(length, static_cast<int>(strlen(c.expected))) << c.format;
    }
}

TEST(CrtSprintf, StarTakesWidthAndPrecisionFromTheArguments) {
    char buffer[64];
    // The arguments are taken in the order width, precision, value, and both stars need an int.
    sprintf(buffer, "%*.*f|", 8, 3, 0.0625);
    EXPECT_STREQ(buffer, "   0.063|");
    sprintf(buffer, "%*.*f|", -8, 3, 0.0625);  // a negative width left-justifies
    EXPECT_STREQ(buffer, "0.063   |");
    sprintf(buffer, "%.*f|", -1, 0.1953125);  // a negative precision is none
    EXPECT_STREQ(buffer, "0.195313|");
    sprintf(buffer, "%*d|%-*s|", 5, 42, 4, "ab");
    EXPECT_STREQ(buffer, "   42|ab  |");
}

TEST(CrtSprintf, IntegerCharacterAndStringConversions) {
    char buffer[256];
    const int length = sprintf(buffer, "%d %i %5d|%-5d|%05d|%+d|% d|%u %o %#o %x %X %#x", -42, 7,
                               42, 42, -42, 3, 3, 4000000000u, 8, 8, 255, 255, 255);
    EXPECT_STREQ(buffer, "-42 7    42|42   |-0042|+3| 3|4000000000 10 010 ff FF 0xff");
    EXPECT_EQ(length, static_cast<int>(strlen(buffer)));

    // The small sizes keep their low bits: 300 - 256 = 44 and 70000 - 65536 = 4464. The %ld values
    // need a long of 64 bits, which is the host's size and not the 32 bits of Windows.
    sprintf(buffer, "%hhd %hhu %hd %hu %ld %lu %lld %llu %zu %zd", 300, 300, 70000, 70000,
            -5000000000L, 5000000000UL, -9000000000000000000LL, 18000000000000000000ULL,
            static_cast<size_t>(123456789012), static_cast<ptrdiff_t>(-5));
    EXPECT_STREQ(buffer,
                 "44 44 4464 4464 -5000000000 5000000000 -9000000000000000000 "
                 "18000000000000000000 123456789012 -5");

    // Precision cuts a string before width pads it: "%5.1s" takes the x of "xyz" and puts four
    // blanks before it.
    sprintf(buffer, "%c%c|%3c|%-3c|%s|%.3s|%6s|%-6s|%%|%5.1s|", 'O', 'K', 'x', 'y', "Donn\xE9" "e",
            "abcdef", "ab", "ab", "xyz");
    EXPECT_STREQ(buffer, "OK|  x|y  |Donn\xE9" "e|abc|    ab|ab    |%|    x|");

    sprintf(buffer, "%.3d|%8.3x|%-+6d|", 5, 10, 7);
    EXPECT_STREQ(buffer, "005|     00a|+7    |");
}

TEST(CrtSprintf, PointerIsUpperCaseHexOfThePointersWidth) {
    char buffer[64];
    sprintf(buffer, "%p", reinterpret_cast<void *>(std::uintptr_t{0x12AB}));
    // Two digits for each byte of a pointer, with no 0x: with 8-byte pointers, 12 zeros and then
    // the four digits 12AB.
    const std::string expected =
        std::string(2 * sizeof(void *) - 4, '0') + "12AB";
    EXPECT_EQ(std::string(buffer), expected);
}

TEST(CrtSprintf, ExponentAndGeneralNotations) {
    char buffer[128];
    // The exponent has at least two digits. The general notation drops trailing zeros, so 100.0 is
    // written as 100, and it turns to an exponent for 1e-10 but not for 0.0001.
    sprintf(buffer, "%e|%.2E|%g|%G|%10.3g|%-10g|", 12345.678, 0.000123, 0.0001, 1e-10, 3.14159,
            100.0);
    EXPECT_STREQ(buffer, "1.234568e+04|1.23E-04|0.0001|1E-10|      3.14|100       |");
}

TEST(CrtSprintf, UnknownDirectivesAreCopiedAndTakeNoArgument) {
    char buffer[64];
    // The unknown "%y" is copied with its '%' and takes nothing, so the 5 is still there for "%d".
    // A lone '%' at the end is copied as well.
    sprintf(buffer, "%y %d %", 5);
    EXPECT_STREQ(buffer, "%y 5 %");
    sprintf(buffer, "%Lq|%d", 6);
    EXPECT_STREQ(buffer, "%L" "q|6");
}

TEST(CrtSprintf, WritesTheTextAndItsNulAndNothingMore) {
    char buffer[32];
    // The filling makes a write beyond the NUL visible: "1.000" and its NUL take indexes 0 to 5,
    // so index 6 must still be 'X'.
    memset(buffer, 'X', sizeof buffer);
    const int length = sprintf(buffer, "%2.3f", 1.0);
    ASSERT_EQ(length, 5);
    EXPECT_EQ(std::string(buffer, 6), std::string("1.000\0", 6));
    EXPECT_EQ(buffer[6], 'X');

    memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(sprintf(buffer, "%s", ""), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'X');

    memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(sprintf(buffer, "a%cb", 0), 3);  // a NUL character counts and is written
    // Both strings are built with an explicit length, as a plain comparison of C strings would
    // stop at the NUL in the middle.
    EXPECT_EQ(std::string(buffer, 4), std::string("a\0b\0", 4));
}

}  // namespace
