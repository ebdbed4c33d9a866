#include "window_view.h"

#include "code_page.h"
#include "control_painter.h"
#include "key_codes.h"

#include <FL/Fl.H>

namespace w32layer::fltk {
namespace {

constexpr LPARAM key_down_flags = 1;             // repeat count 1
constexpr LPARAM key_up_flags = 0xC0000001;      // released, was down, repeat count 1

bool is_push_button(const display::ControlState &control)
{
    DWORD type = control.style & BS_TYPEMASK;
    return control.class_name == "BUTTON" && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

bool lets_clicks_through(const display::ControlState &control)
{
    return control.class_name == "STATIC" ||
           (control.class_name == "BUTTON" && (control.style & BS_TYPEMASK) == BS_GROUPBOX);
}

void close_box_pressed(Fl_Widget *widget, void *)
{
    // Never hidden here: the close box is a request that the program answers.
    auto *view = static_cast<WindowView *>(widget);
    display::post_input(view->hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace

WindowView::WindowView(const display::WindowState &state, int x, int y, const DialogFont &font)
    : Fl_Double_Window(x, y, state.rect.right - state.rect.left, state.rect.bottom - state.rect.top),
      state_(state), font_(font)
{
    end();
    copy_label(cp1252_to_utf8(state.text).c_str());
    size_range(w(), h(), w(), h());
    position(x, y);  // asked for, not left to the window manager
    callback(close_box_pressed);
}

void WindowView::update(const display::WindowState &state)
{
    if (state.text != state_.text)
        copy_label(cp1252_to_utf8(state.text).c_str());
    state_ = state;
    redraw();
}

void WindowView::draw()
{
    paint_dialog_face(w(), h());
    // Which push button Enter presses shows: the focused one, else the default one.
    bool button_focused = false;
    for (const display::ControlState &control : state_.controls)
        button_focused = button_focused || (control.handle == state_.focus && is_push_button(control));
    // The first control is on top, so it is drawn last.
    for (auto it = state_.controls.rbegin(); it != state_.controls.rend(); ++it) {
        const display::ControlState &control = *it;
        bool focused = state_.active && control.handle == state_.focus;
        bool is_default = is_push_button(control) &&
                          (button_focused ? focused : (control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        paint_control(control, ControlLook{focused, is_default && state_.active}, font_);
    }
}

const display::ControlState *WindowView::control_at(int x, int y) const
{
    for (const display::ControlState &control : state_.controls) {
        const RECT &r = control.rect;
        if ((control.style & WS_VISIBLE) && !lets_clicks_through(control) && x >= r.left && x < r.right &&
            y >= r.top && y < r.bottom)
            return &control;
    }
    return nullptr;
}

void WindowView::mouse_button(bool down)
{
    int button = Fl::event_button();
    if (button != FL_LEFT_MOUSE && button != FL_RIGHT_MOUSE)
        return;
    bool left = button == FL_LEFT_MOUSE;
    if (down) {
        if (state_.style & WS_DISABLED) {
            if (on_click_while_disabled)
                on_click_while_disabled(state_.handle);
            return;
        }
        const display::ControlState *control = control_at(Fl::event_x(), Fl::event_y());
        mouse_target_ = control ? control->handle : state_.handle;
        mouse_origin_ = control ? POINT{control->rect.left, control->rect.top} : POINT{0, 0};
    } else if (!mouse_target_) {
        return;
    }
    // The window a button went down in has the mouse until it comes up, as on Windows.
    UINT message = left ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP) : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
    WPARAM held = 0;
    if (Fl::event_state(FL_BUTTON1))
        held |= MK_LBUTTON;
    if (Fl::event_state(FL_BUTTON3))
        held |= MK_RBUTTON;
    LPARAM at = MAKELPARAM(Fl::event_x() - mouse_origin_.x, Fl::event_y() - mouse_origin_.y);
    display::post_input(mouse_target_, message, held, at);
    if (!down && !Fl::event_state(FL_BUTTON1 | FL_BUTTON3))
        mouse_target_ = nullptr;
}

void WindowView::key(bool down)
{
    char typed = down ? typed_character(std::string_view(Fl::event_text(), Fl::event_length())) : '\0';
    WPARAM key = virtual_key(Fl::event_key(), typed != '\0');
    if (!key)
        return;
    if (Fl::event_state(FL_ALT) && key != VK_MENU)
        return;  // Alt with a key is the system's, not the focused control's
    display::post_key(down ? WM_KEYDOWN : WM_KEYUP, key, down ? key_down_flags : key_up_flags,
                      down ? std::optional<char>(typed) : std::nullopt);
}

int WindowView::handle(int event)
{
    switch (event) {
    case FL_PUSH:
        mouse_button(true);
        return 1;
    case FL_RELEASE:
        mouse_button(false);
        return 1;
    case FL_KEYDOWN:
    case FL_SHORTCUT:
        // Every key is the program's; FLTK would close the window on Esc.
        key(true);
        return 1;
    case FL_KEYUP:
        key(false);
        return 1;
    case FL_FOCUS:
    case FL_UNFOCUS:
    case FL_ENTER:
    case FL_LEAVE:
    case FL_MOVE:
    case FL_DRAG:
        return 1;
    }
    return Fl_Double_Window::handle(event);
}

}  // namespace w32layer::fltk
