/*
 * Checks the key table and the text conversion on plain values, so no display has to be open.
 */
#include "key_codes.h"

#include <FL/Enumerations.H>

#include <gtest/gtest.h>

namespace {

using namespace w32layer::fltk;

TEST(KeyCodesTest, KeysHaveTheirWindowsVirtualKeys)
{
    const struct {
        int key;
        WPARAM virtual_key;
    } cases[] = {
        {'a', 'A'},           {'z', 'Z'},           {'0', '0'},           {'9', '9'},
        {FL_KP + '5', VK_NUMPAD0 + 5},              {FL_KP + '.', VK_DECIMAL},
        {'.', VK_OEM_PERIOD}, {',', VK_OEM_COMMA},  {' ', VK_SPACE},      {FL_Escape, VK_ESCAPE},
        {FL_Enter, VK_RETURN}, {FL_KP_Enter, VK_RETURN}, {FL_Tab, VK_TAB}, {FL_BackSpace, VK_BACK},
        {FL_Shift_L, VK_SHIFT}, {FL_Shift_R, VK_SHIFT}, {FL_Alt_L, VK_MENU}, {FL_Left, VK_LEFT},
    };
    // The key number is printed on failure, to tell which row broke.
    for (const auto &c : cases)
        EXPECT_EQ(virtual_key(c.key, false), c.virtual_key) << c.key;
}

TEST(KeyCodesTest, AnUnknownKeyIsAPacketWhenItTypesACharacterAndNothingElse)
{
    // 0xE9 lies outside the letter and digit ranges and the table, so the typed character alone
    // decides the answer.
    EXPECT_EQ(virtual_key(0xE9 /* an é key */, true), static_cast<WPARAM>(VK_PACKET));
    // Function keys have no table entry and type nothing, which gives 0.
    EXPECT_EQ(virtual_key(FL_F + 5, false), 0u);
}

TEST(KeyCodesTest, TypedTextBecomesItsWindows1252Character)
{
    EXPECT_EQ(typed_character("a"), 'a');
    EXPECT_EQ(typed_character("\xC3\xA9"), '\xE9');   // é
    EXPECT_EQ(typed_character("\xC2\xB0"), '\xB0');   // °
    // A real question mark must survive, though '?' is also the sign of a failed conversion.
    EXPECT_EQ(typed_character("?"), '?');
    EXPECT_EQ(typed_character(""), '\0');
    // Three UTF-8 bytes become one, in the range where Windows-1252 differs from Latin-1.
    EXPECT_EQ(typed_character("\xE2\x82\xAC"), '\x80');  // the euro sign
    EXPECT_EQ(typed_character("\xE4\xB8\xAD"), '\0');    // a character Windows-1252 lacks
}

}  // namespace
