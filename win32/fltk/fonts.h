// The fonts the windows are drawn in. The dialog templates ask for 8-point "MS Sans Serif",
// and DrawTextA draws in Windows' "System" font; Linux has neither. Liberation Sans stands
// in, regular for the dialogs and bold for the system font, each at the pixel size whose base
// units come closest to the original's (6 x 13 and 7 x 16 pixels), so that windows and texts
// keep their size on the screen.
#pragma once

#include <w32layer/program_thread.h>

#include <windows.h>

#include <array>
#include <functional>
#include <string_view>

namespace w32layer::fltk {

// A font size's measures: the width of the 52 letters "A".."Z", "a".."z" and the height
// of a line, in pixels.
struct FontMeasures {
    double letters_width;
    int line_height;
};
using MeasureFont = std::function<FontMeasures(int pixel_size)>;

// Base units as Windows takes them from a font: the average letter width, rounded as
// Windows rounds it, and the line height.
BaseUnits base_units_of(const FontMeasures &measures);

// The pixel size from `smallest` to `largest` whose base units are nearest `wanted`; among
// sizes with the same base units, the one whose exact average letter width is nearest.
int closest_size(int smallest, int largest, BaseUnits wanted, const MeasureFont &measure);

struct Font {
    int face;  // the FLTK font number
    int size;  // in pixels
    BaseUnits units;
};

// How wide each Windows-1252 character is in a font, and its line height: the extent of a
// line of text, as GetTextExtentPoint measures it, for any thread.
class TextMeasure {
public:
    TextMeasure() = default;
    explicit TextMeasure(const Font &font);  // on the FLTK thread
    SIZE extent(std::string_view cp1252) const;

private:
    std::array<int, 256> widths_{};
    int height_ = 0;
};

struct Fonts {
    Font dialog;  // for dialogs and message boxes
    Font system;  // for what programs draw with DrawTextA
};

// Registers Liberation Sans with FLTK and picks the sizes. Needs the display to be open.
Fonts choose_fonts();

}  // namespace w32layer::fltk
