/*
 * Works out what a control shows of its text and where: mnemonic prefixes removed, lines broken,
 * the start of an edit's text. break_lines splits at '\n' first and hands each piece to wrap_line
 * when wrapping is asked for. Widths come from the caller's measure alone, and no state is kept
 * between calls.
 */
#include "text_layout.h"

namespace w32layer::fltk {

PrefixedText take_prefixes(std::string_view text)
{
    PrefixedText result;
    for (std::size_t i = 0; i < text.size(); i++) {
        if (text[i] == '&' && i + 1 < text.size()) {
            i++;
            // The index is taken before the character is appended: in "Qui&tter" `shown` holds
            // "Qui", so the mark is 3. Later prefixes are removed without moving it.
            if (text[i] != '&' && result.underlined < 0)
                result.underlined = static_cast<int>(result.shown.size());
        } else if (text[i] == '&') {
            continue;  // a prefix with nothing after it
        }
        result.shown.push_back(text[i]);
    }
    return result;
}

namespace {

// Breaks one line without '\n' at blanks.
void wrap_line(std::string_view line, int width, const MeasureText &measure, std::vector<std::string> &lines)
{
    while (measure(line) > width) {
        std::size_t cut = std::string_view::npos;
        // Finds the last blank whose preceding text fits. With "un deux trois" at 5 pixels a
        // character and width 50, the blanks at 2 and 7 fit (10 and 35 pixels), so the cut is 7.
        for (std::size_t blank = line.find(' '); blank != std::string_view::npos; blank = line.find(' ', blank + 1)) {
            if (measure(line.substr(0, blank)) > width)
                break;
            cut = blank;
        }
        if (cut == std::string_view::npos) {
            cut = line.find(' ');  // the first word alone is too wide
            if (cut == std::string_view::npos)
                break;
        }
        lines.emplace_back(line.substr(0, cut));
        // Drops the blank along with the text before it, so the line gets shorter each round and
        // the loop ends.
        line.remove_prefix(cut + 1);
    }
    // Runs for an empty rest too, so each call adds at least one line.
    lines.emplace_back(line);
}

}  // namespace

std::vector<std::string> break_lines(std::string_view text, int width, bool wrap, const MeasureText &measure)
{
    std::vector<std::string> lines;
    for (;;) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (wrap)
            wrap_line(line, width, measure, lines);
        else
            lines.emplace_back(line);
        if (end == std::string_view::npos)
            return lines;
        // A text that ends in '\n' leaves an empty rest here, which becomes a last empty line.
        text.remove_prefix(end + 1);
    }
}

int text_start(int text_width, int box_width, Alignment alignment)
{
    // The negative start pushes the beginning out on the left: 80 pixels in a box of 50 start at
    // -30.
    if (text_width > box_width)
        return box_width - text_width;
    switch (alignment) {
    case Alignment::centre:
        return (box_width - text_width) / 2;
    case Alignment::right:
        return box_width - text_width;
    case Alignment::left:
        break;
    }
    return 0;
}

}  // namespace w32layer::fltk
