#include <w32layer/display.h>

#include "message_queue.h"
#include "window_table.h"

namespace w32layer::display {

int changes_fd()
{
    return message_queue::display_fd();
}

void changes_seen()
{
    message_queue::display_seen();
}

std::vector<WindowState> windows()
{
    auto lock = lock_windows();
    Window *active = active_window();
    std::vector<WindowState> states;
    for (Window *window : top_level_windows()) {
        WindowState state{window->handle, window->owner, window->class_name, window->text, window->style, window->ex_style,
                          window->rect, window->focus, window == active,
                          window->dialog && window->dialog->message_box, {}};
        for (Window *control : children_of(window->handle))
            state.controls.push_back({control->handle, control->id, control->class_name, control->text,
                                      control->style, control->ex_style, control->rect, control->pressed});
        states.push_back(std::move(state));
    }
    return states;
}

void post_input(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    message_queue::post_input(MSG{window, message, wparam, lparam, 0, {}});
}

void post_key(UINT message, WPARAM key, LPARAM flags, std::optional<char> typed)
{
    message_queue::post_input(MSG{nullptr, message, key, flags, 0, {}},
                              message == WM_KEYDOWN ? typed : std::nullopt);
}

}  // namespace w32layer::display
