// How the controls lay out their texts, as Windows' DrawText does for them: the & prefix
// of a mnemonic, lines broken at blanks, an edit's text scrolled to keep its end in view.
// Pure functions over a measure of text widths, so that they are tested without a display.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace w32layer::fltk {

using MeasureText = std::function<int(std::string_view text)>;

// A text with its & prefixes taken out: "&Ecrire" shows "Ecrire" with the E underlined,
// "&&" shows one "&".
struct PrefixedText {
    std::string shown;
    int underlined = -1;  // the index in `shown` of the underlined character, or -1
};
PrefixedText take_prefixes(std::string_view text);

// The lines of `text` in a box `width` pixels wide: a line ends at each '\n' and, when
// `wrap`, at the last blank before the width would be passed; a word wider than the box
// stays whole on a line of its own.
std::vector<std::string> break_lines(std::string_view text, int width, bool wrap, const MeasureText &measure);

// Where an edit's text starts, in pixels from the left of its formatting box: aligned as
// asked while it fits, else scrolled left so that its end (the caret) stays in view.
enum class Alignment { left, centre, right };
int text_start(int text_width, int box_width, Alignment alignment);

}  // namespace w32layer::fltk
