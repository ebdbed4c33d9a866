#include "front_end.h"

#include "clock_control.h"
#include "icons.h"
#include "input_state.h"
#include "message_queue.h"
#include "window_table.h"

#include <cstdint>

namespace w32layer::front_end {
namespace {
// Written before the program thread starts, read by it only.
BaseUnitsOf current_base_units = [](std::string_view, int) { return BaseUnits{6, 13}; };
}  // namespace

HINSTANCE program_instance()
{
    // Where a Windows program image is loaded by default.
    return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x400000));
}

void set_base_units(BaseUnitsOf base_units)
{
    current_base_units = std::move(base_units);
}

BaseUnits base_units(std::string_view font_name, int point_size)
{
    return current_base_units(font_name, point_size);
}

void reset_program_state(ClockKind kind)
{
    clock_control::reset(kind);
    message_queue::reset();
    {
        auto lock = lock_windows();
        remove_all_windows();
    }
    reset_input_state();
    reset_icons();
}

}  // namespace w32layer::front_end
