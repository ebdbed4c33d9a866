#include "mouse_input.h"

#include "front_end.h"
#include "message_queue.h"
#include "window_table.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace w32layer {
namespace {

using namespace std::chrono_literals;

// Windows' defaults: GetDoubleClickTime, and the SM_CXDOUBLECLK by SM_CYDOUBLECLK rectangle
// centred on the first press.
constexpr Micros double_click_time = 500ms;
constexpr LONG double_click_reach = 2;

struct Press {
    HWND window;
    MouseButton button;
    POINT point;
    Micros at;
};

struct MouseState {
    std::mutex mutex;
    WPARAM held = 0;              // MK_LBUTTON, MK_RBUTTON
    std::optional<Press> last;    // the press a second one would make a double click with
};

MouseState &mouse()
{
    static MouseState instance;
    return instance;
}

struct ButtonMessages {
    UINT down, up, double_click;
    WPARAM flag;
};

ButtonMessages messages_of(MouseButton button)
{
    if (button == MouseButton::left)
        return {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON};
    return {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON};
}

bool takes_double_clicks(HWND window)
{
    auto lock = lock_windows();
    Window *found = find_window(window);
    return found && found->canvas && (found->canvas->class_style & CS_DBLCLKS);
}

// Under the mouse state's lock: whether this press makes a double click with the last one.
bool completes_double_click(const Press &press)
{
    const std::optional<Press> &last = mouse().last;
    return last && last->window == press.window && last->button == press.button &&
           press.at - last->at <= double_click_time &&
           std::labs(press.point.x - last->point.x) <= double_click_reach &&
           std::labs(press.point.y - last->point.y) <= double_click_reach;
}

}  // namespace

void reset_mouse_state()
{
    std::lock_guard lock(mouse().mutex);
    mouse().held = 0;
    mouse().last.reset();
}

}  // namespace w32layer

namespace w32layer::front_end {

void mouse_button(HWND window, MouseButton button, bool down, POINT point, HeldKeys keys)
{
    ButtonMessages messages = messages_of(button);
    bool double_clicks = down && takes_double_clicks(window);
    UINT message;
    WPARAM wparam;
    {
        std::lock_guard lock(mouse().mutex);
        MouseState &state = mouse();
        if (down) {
            Press press{window, button, point, now()};
            if (completes_double_click(press)) {
                message = double_clicks ? messages.double_click : messages.down;
                state.last.reset();  // a third press starts a new double click
            } else {
                message = messages.down;
                state.last = press;
            }
            state.held |= messages.flag;
        } else {
            message = messages.up;
            state.held &= ~messages.flag;
        }
        wparam = state.held | (keys.shift ? MK_SHIFT : 0) | (keys.control ? MK_CONTROL : 0);
    }
    message_queue::post_input(MSG{window, message, wparam, MAKELPARAM(point.x, point.y), 0, {}});
}

}  // namespace w32layer::front_end
