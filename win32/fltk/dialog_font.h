// The dialogs' font. The templates ask for 8-point "MS Sans Serif", which Linux lacks:
// Liberation Sans stands in, at the pixel size whose dialog base units come closest to
// that font's 6 x 13 pixels, so that the dialogs keep their size on the screen.
#pragma once

#include <w32layer/program_thread.h>

#include <functional>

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

// The pixel size from `smallest` to `largest` whose base units are nearest 6 x 13; among sizes with the same base
// units, the one whose exact average letter width is nearest 6.
int closest_size(int smallest, int largest, const MeasureFont &measure);

struct DialogFont {
    int face;  // the FLTK font number
    int size;  // in pixels
    BaseUnits units;
};

// Registers Liberation Sans with FLTK and picks its size. Needs the display to be open.
DialogFont choose_dialog_font();

}  // namespace w32layer::fltk
