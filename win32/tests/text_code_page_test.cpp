/*
 * Checks the conversions between Windows-1252, UTF-8 and UTF-16. Text going into Windows-1252 gets
 * one question mark for each character it can't hold, and in UTF-8 one for each invalid byte. Text
 * going out to UTF-8 gets U+FFFD for the five undefined bytes. Tables cover the odd inputs, a loop
 * covers the byte values from 1 to 255, and long texts show that length makes no difference.
 */
#include "code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace w32layer {
namespace {

// The bytes Windows-1252 leaves undefined.
constexpr unsigned char undefined_bytes[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
const std::string replacement_utf8 = "\xEF\xBF\xBD";  // U+FFFD

// Takes the byte as 0 to 255. A negative value from a signed char would never match.
bool is_undefined(int byte) {
    for (const unsigned char undefined : undefined_bytes)
        if (byte == undefined)
            return true;
    return false;
}

// Strings rather than pointers, so a case can hold a zero character in the middle of its text.
struct Utf16Case {
    std::u16string utf16;
    std::string cp1252;
};

TEST(TextUtf16ToCp1252, ConvertsEachCharacterOrWritesOneQuestionMark) {
    // Unpaired surrogates are added as single units because a literal can't spell them. Such a
    // unit costs one question mark and must not swallow the letter after it. The text with a zero
    // inside is given its length, or it would end at "a".
    const Utf16Case cases[] = {
        {u"", ""},
        {u"BUS CAN", "BUS CAN"},
        {u"T\u00B0 courante", "T\xB0 courante"},
        {u"R\u00E9ception \u00EA", "R\xE9" "ception \xEA"},
        {u"\u20AC\u2026\u0178", "\x80\x85\x9F"},
        {u"\u0142\u00F3d\u017A", "?\xF3" "d?"},       // Polish letters 1252 lacks
        {u"a\U0001F600b", "a?b"},                      // a surrogate pair is one character
        {std::u16string(u"x") + char16_t(0xD800) + u"y", "x?y"},  // unpaired surrogate
        {std::u16string(u"x") + char16_t(0xDC00), "x?"},
        {u"\u0081\u008D\u008F\u0090\u009D", "?????"},  // undefined in 1252: never written
        {u"\uFFFD", "?"},
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Utf16Case &c : cases)
        EXPECT_EQ(utf16le_to_cp1252(c.utf16), c.cp1252) << "case " << c.cp1252;
}

TEST(TextCp1252ToUtf8, ConvertsTheProgramsTexts) {
    // The literal is split because a hex escape takes in as many hex digits as follow, and the "c"
    // would become part of it.
    EXPECT_EQ(cp1252_to_utf8("R\xE9" "ception"), "R\xC3\xA9" "ception");
    EXPECT_EQ(cp1252_to_utf8("T\xB0 courante"), "T\xC2\xB0 courante");
    // The byte 0x80 is the euro sign, U+20AC, which takes three bytes in UTF-8.
    EXPECT_EQ(cp1252_to_utf8("Donn\xE9" "e: \x80"), "Donn\xC3\xA9" "e: \xE2\x82\xAC");
    EXPECT_EQ(cp1252_to_utf8(""), "");
}

TEST(TextCp1252ToUtf8, UndefinedBytesBecomeTheReplacementCharacter) {
    for (const unsigned char byte : undefined_bytes) {
        const std::string text = std::string("a") + static_cast<char>(byte) + "b";
        EXPECT_EQ(cp1252_to_utf8(text), "a" + replacement_utf8 + "b") << int(byte);
        // The way back doesn't restore the byte: U+FFFD is one character that Windows-1252 lacks,
        // so its three bytes give a single question mark.
        EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(text)), "a?b") << int(byte);
    }
}

TEST(TextCp1252, EveryDefinedByteSurvivesTheRoundTrip) {
    // Starts at 1; a zero byte inside a text is covered by the tables for conversion to
    // Windows-1252.
    for (int byte = 1; byte < 256; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        const std::string utf8 = cp1252_to_utf8(text);
        if (is_undefined(byte)) {
            EXPECT_EQ(utf8, replacement_utf8) << byte;
            continue;
        }
        EXPECT_EQ(utf8_to_cp1252(utf8), text) << byte;
        if (byte < 0x80) {
            EXPECT_EQ(utf8, text) << byte;
        }
        if (byte >= 0xA0) {  // where 1252 and Unicode share their code points
            // Builds the two-byte UTF-8 form by hand: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 =
            // 0xA9. Bytes from 0x80 to 0x9F map elsewhere in Unicode, so the loop checks them only
            // by the round trip.
            const std::string expected = {static_cast<char>(0xC0 | byte >> 6),
                                          static_cast<char>(0x80 | (byte & 0x3F))};
            EXPECT_EQ(utf8, expected) << byte;
        }
    }
}

struct Utf8Case {
    std::string utf8;
    std::string cp1252;
};

TEST(TextUtf8ToCp1252, WritesAQuestionMarkForWhat1252CannotHoldAndForInvalidBytes) {
    const Utf8Case cases[] = {
        {"consigne", "consigne"},
        {"Donn\xC3\xA9" "e", "Donn\xE9" "e"},
        {"\xE2\x82\xAC 5", "\x80 5"},
        {"\xC5\x82" "a", "?a"},                   // U+0142: one character, one '?'
        {"\xF0\x9F\x98\x80", "?"},               // four bytes, one character
        {"a\xFF" "b", "a?b"},                     // never valid in UTF-8
        {"a\x80" "b", "a?b"},                     // a lone continuation byte
        {"\xC3", "?"},                            // cut at the end
        {"\xE2\x82" "A", "??A"},                  // cut before the next character
        {"\xC0\xAF", "??"},                       // overlong form
        {"\xED\xA0\x80", "???"},                  // an encoded surrogate
        {"\xEF\xBF\xBD", "?"},                    // U+FFFD itself
        {std::string("\0\xC3\xA9", 3), std::string("\0\xE9", 2)},
    };
    for (const Utf8Case &c : cases)
        EXPECT_EQ(utf8_to_cp1252(c.utf8), c.cp1252) << "case " << c.cp1252;
}

TEST(TextConversions, LongTextsConvertWhole) {
    std::string utf8;
    std::u16string utf16;
    // The same text is 15000 bytes in UTF-8, 10000 units in UTF-16 and 10000 bytes in
    // Windows-1252, so the output is shorter than the input in one direction and longer in the
    // other.
    for (int i = 0; i < 5000; ++i) {
        utf8 += "\xC3\xA9z";
        utf16 += u"\u00E9z";
    }
    std::string expected;
    for (int i = 0; i < 5000; ++i)
        expected += "\xE9z";
    EXPECT_EQ(utf8_to_cp1252(utf8), expected);
    EXPECT_EQ(utf16le_to_cp1252(utf16), expected);
    EXPECT_EQ(cp1252_to_utf8(expected), utf8);
    // Invalid bytes throughout a long text are each replaced, and the conversion ends.
    EXPECT_EQ(utf8_to_cp1252(std::string(3000, '\xFF')), std::string(3000, '?'));
}

}  // namespace
}  // namespace w32layer
