/*
 * Keeps the text measures and screen size that a front end sets for the core, and clears the
 * layer's state between programs. The measures are replaceable functions with fixed defaults, so
 * the core can measure text even when none were set. The setters take no lock and must run before
 * the program thread starts.
 */
#include "front_end.h"

#include "clock_control.h"
#include "icons.h"
#include "input_state.h"
#include "message_queue.h"
#include "mouse_input.h"
#include "window_classes.h"
#include "window_table.h"

#include <cstdint>

namespace w32layer::front_end {
namespace {
// Written before the program thread starts, read by it only.
BaseUnitsOf current_base_units = [](std::string_view, int) { return BaseUnits{6, 13}; };
TextExtentOf current_text_extent = [](std::string_view text) {
    return SIZE{8 * static_cast<LONG>(text.size()), 16};
};
SIZE current_screen_size{1024, 768};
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

void set_text_extent(TextExtentOf text_extent)
{
    current_text_extent = std::move(text_extent);
}

SIZE text_extent(std::string_view text)
{
    return current_text_extent(text);
}

void set_screen_size(SIZE size)
{
    current_screen_size = size;
}

SIZE screen_size()
{
    return current_screen_size;
}

SIZE client_size(HWND window)
{
    auto lock = lock_windows();
    Window *found = find_window(window);
    if (!found)
        return SIZE{};
    // The whole rectangle counts as client area, with no frame taken off.
    return SIZE{found->rect.right - found->rect.left, found->rect.bottom - found->rect.top};
}

void reset_program_state(ClockKind kind)
{
    clock_control::reset(kind);
    message_queue::reset();
    {
        // The lock covers only the window table and is released before the resets that follow.
        auto lock = lock_windows();
        remove_all_windows();
    }
    forget_classes();
    reset_input_state();
    reset_mouse_state();
    reset_icons();
}

}  // namespace w32layer::front_end
