// wsprintfA's own rules and lstrcatA, through the entry points the programs call.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The text wsprintfA writes, checking that it returns that text's length.
template <typename... Args>
std::string formatted(const char *format, Args... args)
{
    // The buffer is larger than the 1024 bytes wsprintfA may write. The 'Z' filling leaves no
    // stray zero that could pass for the terminator.
    char buffer[1100];
    std::memset(buffer, 'Z', sizeof buffer);
    int length = wsprintfA(buffer, format, args...);
    // EXPECT is needed here: ASSERT returns without a value, which a function returning a string
    // does not allow.
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer))) << format;
    return buffer;
}

struct Case {
    std::string got;
    const char *expected;
};

TEST(CoreWsprintf, FormatsIntegersWithFlagsWidthAndPrecision)
{
    // Precision sets the least number of digits and width pads the result, so "%8.4x" turns ab
    // into 00ab and then adds four blanks. Zero padding goes after the sign or the 0x, both of
    // which count towards the width. The h size keeps the low 16 bits: 70000 - 65536 = 4464.
    // Unlike in C, "%#x" puts 0x before a zero as well.
    const Case cases[] = {
        {formatted("%02X ", 0x0A), "0A "},
        {formatted("%02X ", 0xFF), "FF "},
        {formatted("%02X", 0x1FF), "1FF"},           // the width never cuts
        {formatted("%d", -42), "-42"},
        {formatted("%i|%u", 7, 7u), "7|7"},
        {formatted("%u", -1), "4294967295"},
        {formatted("%x %X", 0xBEEFu, 0xBEEFu), "beef BEEF"},
        {formatted("%5d|", 42), "   42|"},
        {formatted("%-5d|", 42), "42   |"},
        {formatted("%05d", -42), "-0042"},
        {formatted("%.4d", 42), "0042"},
        {formatted("%.0d|%.d|%d", 0, 0, 0), "0|0|0"},  // precision 0 or none is one digit
        {formatted("%8.4x|", 0xAB), "    00ab|"},
        {formatted("%#x %#X", 0xABu, 0xABu), "0xab 0XAB"},
        {formatted("%#06x", 0xABu), "0x00ab"},
        {formatted("%#x", 0u), "0x0"},
        {formatted("%hd", 70000), "4464"},          // 70000 as a short
        {formatted("%hu", -1), "65535"},
        {formatted("%hX", 0x12345), "2345"},
        {formatted("%ld %lu %lx", -5L, 5UL, 255UL), "-5 5 ff"},
        {formatted("%d", INT_MIN), "-2147483648"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(CoreWsprintf, FormatsCharactersAndStrings)
{
    const Case cases[] = {
        {formatted("[%c]", 'A'), "[A]"},
        {formatted("[%3c]", 'A'), "[  A]"},
        {formatted("[%-3c]", 'A'), "[A  ]"},
        {formatted("[%hc]", 'b'), "[b]"},
        {formatted("[%c]", 0), "[]"},                 // a zero character writes nothing
        {formatted("[%s]", "Donn\xE9" "e"), "[Donn\xE9" "e]"},
        {formatted("[%6s]", "abc"), "[   abc]"},
        {formatted("[%-6s]", "abc"), "[abc   ]"},
        {formatted("[%.2s]", "abc"), "[ab]"},
        {formatted("[%hs]", "abc"), "[abc]"},
        {formatted("[%s]", static_cast<const char *>(nullptr)), "[(null)]"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(CoreWsprintf, HasNoFloatingPointNorTheRuntimesOtherFlags)
{
    // For an unknown directive the '%' is dropped and the following characters are copied as plain
    // text, so "%+d|" becomes "+d|" and the argument is not used.
    const Case cases[] = {
        {formatted("100%%"), "100%"},
        {formatted("%f", 1.5), "f"},       // no floating point: the letter alone
        {formatted("%+d|", 5), "+d|"},     // no '+' flag
        {formatted("% d|", 5), " d|"},     // no blank flag
        {formatted("%*d|", 5), "*d|"},     // no '*'
        {formatted("%q"), "q"},
        {formatted("end%"), "end"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(CoreWsprintf, WritesAtMost1024BytesWithTheTerminator)
{
    std::string long_text(2000, 'x');
    char buffer[1100];
    std::memset(buffer, 'Z', sizeof buffer);
    // 1023 characters and the terminator fill indexes 0 to 1023, so index 1024 must still hold the
    // filling.
    EXPECT_EQ(wsprintfA(buffer, "%s", long_text.c_str()), 1023);
    EXPECT_EQ(std::string(buffer), long_text.substr(0, 1023));
    EXPECT_EQ(buffer[1024], 'Z');

    std::memset(buffer, 'Z', sizeof buffer);
    // The limit applies to padding too. The blanks of a width of 5000 use up all the room, so the
    // digit at their end never appears.
    EXPECT_EQ(wsprintfA(buffer, "%5000d", 1), 1023);
    EXPECT_EQ(buffer[1022], ' ');
    EXPECT_EQ(buffer[1023], '\0');

    std::memset(buffer, 'Z', sizeof buffer);
    // Here precision supplies zeros after "ab", and they are cut at the same limit.
    EXPECT_EQ(wsprintfA(buffer, "ab%.5000d", 1), 1023);
    EXPECT_EQ(buffer[1022], '0');
    EXPECT_EQ(buffer[1024], 'Z');
}

TEST(CoreWsprintf, StopsAtADirectiveTheLayerLacks)
{
    char buffer[64];
    // Output ends at the wide-string directive: the 'c' after it is not written, and the result
    // counts the two characters before it.
    EXPECT_EQ(wsprintfA(buffer, "ab%lsc", "x"), 2);
    EXPECT_STREQ(buffer, "ab");
}

TEST(CoreLstrcat, AppendsAndReturnsTheFirstString)
{
    char text[25] = "";
    // EXPECT_EQ on char pointers compares addresses, so this checks that the first argument itself
    // comes back. The contents are compared with EXPECT_STREQ.
    for (const char *piece : {"0A ", "FF "})
        EXPECT_EQ(lstrcatA(text, piece), text);
    EXPECT_STREQ(text, "0A FF ");
    // A null on either side gives null, and the existing text stays as it was.
    EXPECT_EQ(lstrcatA(nullptr, "x"), nullptr);
    EXPECT_EQ(lstrcatA(text, nullptr), nullptr);
    EXPECT_STREQ(text, "0A FF ");
}

}  // namespace
