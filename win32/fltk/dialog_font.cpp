/*
 * Picks the pixel size at which Liberation Sans comes closest to the wanted dialog base units.
 * choose_dialog_font registers the face and passes a measuring function to closest_size, which
 * tries each size and compares the units that base_units_of derives.
 */
#include "dialog_font.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <cmath>
#include <cstdlib>

namespace w32layer::fltk {
namespace {

constexpr BaseUnits wanted{6, 13};

}  // namespace

BaseUnits base_units_of(const FontMeasures &measures)
{
    // Windows halves the width of 26 letter pairs, rounding up at one half.
    int pairs = static_cast<int>(measures.letters_width) / 26;
    // A width of 312 is 12 for each pair and gives 6; 338 is 13 and rounds up to 7.
    return BaseUnits{(pairs + 1) / 2, measures.line_height};
}

int closest_size(int smallest, int largest, const MeasureFont &measure)
{
    int best = smallest;
    double best_distance = 0;
    double best_width_error = 0;
    for (int size = smallest; size <= largest; size++) {
        FontMeasures measures = measure(size);
        BaseUnits units = base_units_of(measures);
        double distance = std::abs(units.x - wanted.x) + std::abs(units.y - wanted.y);
        double width_error = std::abs(measures.letters_width / 52 - wanted.x);
        // The first size always sets the starting values. Comparisons are strict, so on a full tie
        // the smaller size stays.
        if (size == smallest || distance < best_distance ||
            (distance == best_distance && width_error < best_width_error)) {
            best = size;
            best_distance = distance;
            best_width_error = width_error;
        }
    }
    return best;
}

DialogFont choose_dialog_font()
{
    constexpr Fl_Font face = FL_FREE_FONT;
    // The leading blank asks for the regular style.
    Fl::set_font(face, " Liberation Sans");
    auto measure = [](int size) {
        // Widths and heights come from FLTK's current font, so it must be selected before
        // measuring.
        fl_font(face, size);
        return FontMeasures{fl_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), fl_height()};
    };
    int size = closest_size(6, 20, measure);
    return DialogFont{face, size, base_units_of(measure(size))};
}

}  // namespace w32layer::fltk
