// The user resizing a window: the new size, WM_SIZE, and the repaint its class asks for.
#include "front_end.h"
#include "message_queue.h"
#include "painting.h"
#include "window_table.h"

#include <windows.h>

#include <algorithm>

namespace w32layer {
namespace {

// Program thread. Gives the client area its new size and marks what is to be painted again.
bool take_size(HWND handle, SIZE client)
{
    auto lock = lock_windows();
    Window *window = find_window(handle);
    if (!window)
        return false;
    RECT before = client_rect_of(*window);
    window->rect.right = window->rect.left + client.cx;
    window->rect.bottom = window->rect.top + client.cy;
    bool wider_or_narrower = client.cx != before.right, taller_or_shorter = client.cy != before.bottom;
    if (!wider_or_narrower && !taller_or_shorter)
        return false;
    UINT class_style = window->canvas ? window->canvas->class_style : 0;
    if ((wider_or_narrower && (class_style & CS_HREDRAW)) || (taller_or_shorter && (class_style & CS_VREDRAW))) {
        invalidate(*window, client_rect_of(*window), true);
    } else {
        // What was already shown stays; only the area the window gained is painted.
        invalidate(*window, RECT{before.right, 0, client.cx, client.cy}, true);
        invalidate(*window, RECT{0, before.bottom, client.cx, client.cy}, true);
    }
    return true;
}

}  // namespace
}  // namespace w32layer

namespace w32layer::front_end {

void resize_client(HWND window, SIZE client)
{
    client = SIZE{std::max(client.cx, LONG{0}), std::max(client.cy, LONG{0})};
    message_queue::send_work([window, client] {
        if (take_size(window, client))
            SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy));
    });
}

}  // namespace w32layer::front_end
