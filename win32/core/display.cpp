/*
 * Gives a front end copies of the program's windows and takes its input. windows() copies each
 * top-level window and its controls under the windows' lock, so the result stays valid while the
 * program goes on. Clicks and keys are posted to the message queue, whose display descriptor and
 * acknowledgement are passed through here.
 */
#include <w32layer/display.h>

#include "icons.h"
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
    std::vector<WindowState> states;
    // Runs parallel to `states`. The images are fetched after the windows' lock is released, as
    // icon_image takes the icon table's own mutex.
    std::vector<HICON> icons;
    {
        auto lock = lock_windows();
        Window *active = active_window();
        for (Window *window : top_level_windows()) {
            WindowState state{window->handle, window->owner, window->class_name, window->text, window->style,
                              window->ex_style, window->rect, window->focus, window == active,
                              window->dialog && window->dialog->message_box, {}, std::nullopt, std::nullopt};
            for (Window *control : children_of(window->handle))
                state.controls.push_back({control->handle, control->id, control->class_name, control->text,
                                          control->style, control->ex_style, control->rect, control->pressed});
            if (window->canvas)
                state.drawing = window->canvas->drawn;
            states.push_back(std::move(state));
            // The big icon comes first, then the small one, then the class's.
            icons.push_back(window->big_icon   ? window->big_icon
                            : window->small_icon ? window->small_icon
                                                 : window->class_icon);
        }
    }
    for (std::size_t i = 0; i < states.size(); i++)
        if (std::optional<w32layer::IconImage> image = icon_image(icons[i]))
            states[i].icon = IconImage{image->width, image->height, std::move(image->pixels)};
    return states;
}

void click_close_box(HWND window)
{
    message_queue::post_input(MSG{window, WM_SYSCOMMAND, SC_CLOSE, 0, 0, {}});
}

void post_key(UINT message, WPARAM key, LPARAM flags, std::optional<char> typed)
{
    bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    // Only a key going down carries its typed character; a release drops it.
    message_queue::post_input(MSG{nullptr, message, key, flags, 0, {}}, down ? typed : std::nullopt);
}

}  // namespace w32layer::display
