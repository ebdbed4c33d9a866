#include "fonts.h"

#include "code_page.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <cmath>
#include <cstdlib>

namespace w32layer::fltk {
BaseUnits base_units_of(const FontMeasures &measures)
{
    // Windows halves the width of 26 letter pairs, rounding up at one half.
    int pairs = static_cast<int>(measures.letters_width) / 26;
    return BaseUnits{(pairs + 1) / 2, measures.line_height};
}

int closest_size(int smallest, int largest, BaseUnits wanted, const MeasureFont &measure)
{
    int best = smallest;
    double best_distance = 0;
    double best_width_error = 0;
    for (int size = smallest; size <= largest; size++) {
        FontMeasures measures = measure(size);
        BaseUnits units = base_units_of(measures);
        double distance = std::abs(units.x - wanted.x) + std::abs(units.y - wanted.y);
        // Base units only grow with the size: once past both wanted figures and further
        // than the best, no larger size can come nearer. Each size measured is a font opened.
        if (units.x > wanted.x && units.y > wanted.y && distance > best_distance)
            break;
        double width_error = std::abs(measures.letters_width / 52 - wanted.x);
        if (size == smallest || distance < best_distance ||
            (distance == best_distance && width_error < best_width_error)) {
            best = size;
            best_distance = distance;
            best_width_error = width_error;
        }
    }
    return best;
}

namespace {

// `name` with FLTK's style prefix: ' ' regular, 'B' bold.
Font choose(Fl_Font face, const char *name, BaseUnits wanted)
{
    Fl::set_font(face, name);
    auto measure = [face](int size) {
        fl_font(face, size);
        return FontMeasures{fl_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), fl_height()};
    };
    int size = closest_size(6, 24, wanted, measure);
    return Font{face, size, base_units_of(measure(size))};
}

}  // namespace

TextMeasure::TextMeasure(const Font &font)
{
    fl_font(font.face, font.size);
    height_ = fl_height();
    for (int c = 0x20; c < 0x100; c++) {
        std::string utf8 = cp1252_to_utf8(std::string(1, static_cast<char>(c)));
        widths_[static_cast<std::size_t>(c)] = static_cast<int>(fl_width(utf8.c_str()));
    }
}

SIZE TextMeasure::extent(std::string_view cp1252) const
{
    LONG width = 0;
    for (char c : cp1252)
        width += widths_[static_cast<unsigned char>(c)];
    return SIZE{width, height_};
}

Fonts choose_fonts()
{
    return Fonts{choose(FL_FREE_FONT, " Liberation Sans", BaseUnits{6, 13}),
                 choose(FL_FREE_FONT + 1, "BLiberation Sans", BaseUnits{7, 16})};
}

}  // namespace w32layer::fltk
