// What a front end (headless, or one that draws) tells the core and asks of it.
#pragma once

#include <w32layer/client_area.h>
#include <w32layer/clock.h>

#include <windows.h>

#include <functional>
#include <string_view>

namespace w32layer::front_end {

// The module handle the program's WinMain receives.
HINSTANCE program_instance();

// A dialog font's average character width and height in pixels: a dialog unit is a
// quarter of the first and an eighth of the second.
struct BaseUnits {
    int x;
    int y;
};
using BaseUnitsOf = std::function<BaseUnits(std::string_view font_name, int point_size)>;
// Set before the program starts.
void set_base_units(BaseUnitsOf base_units);
BaseUnits base_units(std::string_view font_name, int point_size);

// The seams of client_area.h, as the core reads them.
SIZE text_extent(std::string_view text);
SIZE screen_size();

// Forgets the last program's windows, classes, queue, quit state, keyboard and mouse state
// and loaded icons, and starts the clock of `kind` at 0. Registered devices and resources stay.
void reset_program_state(ClockKind kind);

}  // namespace w32layer::front_end
