/*
 * Checks the text layout with a made-up measure of 5 pixels a character, so that the expected
 * breaks can be worked out by hand and need neither font nor display.
 */
#include "text_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace w32layer::fltk;

// Every character 5 pixels wide.
int five_each(std::string_view text)
{
    return static_cast<int>(text.size()) * 5;
}

TEST(TextLayoutTest, PrefixesMarkTheMnemonicAndADoubledOneShowsItself)
{
    // The rows include a lone & at the end, which vanishes, and two mnemonics, of which the first
    // is underlined.
    const struct {
        const char *text;
        const char *shown;
        int underlined;
    } cases[] = {
        {"&Ecrire", "Ecrire", 0}, {"&Lire", "Lire", 0},  {"Qui&tter", "Quitter", 3},
        {"A && B", "A & B", -1},  {"fin&", "fin", -1},    {"&a&b", "ab", 0},
        {"R\xE9" "ception", "R\xE9" "ception", -1},
    };
    for (const auto &c : cases) {
        PrefixedText text = take_prefixes(c.text);
        EXPECT_EQ(text.shown, c.shown) << c.text;
        EXPECT_EQ(text.underlined, c.underlined) << c.text;
    }
}

TEST(TextLayoutTest, LinesBreakAtNewLinesAndWhenAskedAtTheLastBlankThatFits)
{
    using Lines = std::vector<std::string>;
    // The whole text is 13 characters, 65 pixels, and passes 50; "un deux" takes 35 and fits.
    EXPECT_EQ(break_lines("un deux trois", 50, true, five_each), (Lines{"un deux", "trois"}));
    EXPECT_EQ(break_lines("un deux trois", 50, false, five_each), (Lines{"un deux trois"}));
    EXPECT_EQ(break_lines("un\r\ndeux\ntrois", 500, true, five_each), (Lines{"un", "deux", "trois"}));
    // The first word is 95 pixels wide and still is not split.
    EXPECT_EQ(break_lines("anticonstitutionnel mot", 50, true, five_each),
              (Lines{"anticonstitutionnel", "mot"}));
    // An empty text gives one empty line, not an empty list.
    EXPECT_EQ(break_lines("", 50, true, five_each), (Lines{""}));
}

TEST(TextLayoutTest, AnEditsTextIsAlignedWhileItFitsAndShowsItsEndWhenItDoesNot)
{
    EXPECT_EQ(text_start(20, 50, Alignment::left), 0);
    EXPECT_EQ(text_start(20, 50, Alignment::centre), 15);
    EXPECT_EQ(text_start(20, 50, Alignment::right), 30);
    // Once the text is too wide the alignment no longer counts: 50 - 80 = -30.
    for (Alignment alignment : {Alignment::left, Alignment::centre, Alignment::right})
        EXPECT_EQ(text_start(80, 50, alignment), -30);
}

}  // namespace
