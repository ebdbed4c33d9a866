#include "window_view.h"

#include "code_page.h"
#include "control_painter.h"
#include "key_codes.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>

#include <variant>
#include <vector>

namespace w32layer::fltk {
namespace {

constexpr LPARAM key_down_flags = 1;         // repeat count 1
constexpr LPARAM key_up_flags = 0xC0000001;  // released, was down, repeat count 1
constexpr LPARAM alt_down_flag = 1 << 29;    // the context code: Alt is held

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
    display::click_close_box(static_cast<WindowView *>(widget)->hwnd());
}

void set_colour(COLORREF colour)
{
    fl_color(static_cast<uchar>(colour & 0xFF), static_cast<uchar>((colour >> 8) & 0xFF),
             static_cast<uchar>((colour >> 16) & 0xFF));
}

}  // namespace

WindowView::WindowView(const display::WindowState &state, int x, int y, const Fonts &fonts)
    : Fl_Double_Window(x, y, state.rect.right - state.rect.left, state.rect.bottom - state.rect.top),
      state_(state), fonts_(fonts)
{
    end();
    copy_label(cp1252_to_utf8(state.text).c_str());
    if (state.style & WS_THICKFRAME)
        size_range(1, 1);
    else
        size_range(w(), h(), w(), h());
    position(x, y);  // asked for, not left to the window manager
    callback(close_box_pressed);
    show_icon();
}

void WindowView::update(const display::WindowState &state)
{
    if (state.text != state_.text)
        copy_label(cp1252_to_utf8(state.text).c_str());
    bool icon_changed = (state.icon.has_value() != state_.icon.has_value()) ||
                        (state.icon && state.icon->pixels != state_.icon->pixels);
    state_ = state;
    if (icon_changed)
        show_icon();
    redraw();
}

// The icon goes to the window manager, which shows it where its frame and task list do.
void WindowView::show_icon()
{
    if (!state_.icon || state_.icon->width <= 0 || state_.icon->height <= 0) {
        icons(nullptr, 0);
        return;
    }
    const display::IconImage &image = *state_.icon;
    std::vector<uchar> rgba;
    for (std::uint32_t pixel : image.pixels)
        rgba.insert(rgba.end(), {static_cast<uchar>(pixel >> 16), static_cast<uchar>(pixel >> 8),
                                 static_cast<uchar>(pixel), static_cast<uchar>(pixel >> 24)});
    Fl_RGB_Image icon(rgba.data(), image.width, image.height, 4);
    const Fl_RGB_Image *images[] = {&icon};
    icons(images, 1);  // FLTK keeps copies
}

void WindowView::resize(int x, int y, int width, int height)
{
    bool resized = width != w() || height != h();
    Fl_Double_Window::resize(x, y, width, height);
    // The user dragged the frame: the program's window takes the new size.
    if (resized && shown())
        front_end::resize_client(state_.handle, SIZE{width, height});
}

void WindowView::draw()
{
    if (state_.drawing)
        draw_painting();
    else
        draw_dialog();
}

void WindowView::draw_dialog()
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
        paint_control(control, ControlLook{focused, is_default && state_.active}, fonts_.dialog);
    }
}

// Replays what the program drew, each operation clipped to the paint that made it. Texts
// are drawn as a device context draws by default: black on an opaque white background.
void WindowView::draw_painting()
{
    fl_color(FL_WHITE);
    fl_rectf(0, 0, w(), h());
    fl_font(fonts_.system.face, fonts_.system.size);
    for (const Drawing &drawing : *state_.drawing) {
        const RECT &clip = drawing.clip;
        fl_push_clip(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
        if (const auto *fill = std::get_if<FilledRect>(&drawing.shape)) {
            set_colour(fill->colour);
            fl_rectf(fill->area.left, fill->area.top, fill->area.right - fill->area.left,
                     fill->area.bottom - fill->area.top);
        } else if (const auto *text = std::get_if<DrawnText>(&drawing.shape)) {
            const RECT &at = text->extent;
            fl_color(FL_WHITE);
            fl_rectf(at.left, at.top, at.right - at.left, at.bottom - at.top);
            fl_color(FL_BLACK);
            std::string utf8 = cp1252_to_utf8(text->text);
            fl_draw(utf8.c_str(), at.left, at.top + fl_height() - fl_descent());
        }
        fl_pop_clip();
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
    POINT at{Fl::event_x() - mouse_origin_.x, Fl::event_y() - mouse_origin_.y};
    front_end::mouse_button(mouse_target_, button == FL_LEFT_MOUSE ? MouseButton::left : MouseButton::right,
                            down, at,
                            front_end::HeldKeys{Fl::event_state(FL_SHIFT) != 0, Fl::event_state(FL_CTRL) != 0});
    if (!down && !Fl::event_state(FL_BUTTON1 | FL_BUTTON3))
        mouse_target_ = nullptr;
}

void WindowView::key(bool down)
{
    char typed = down ? typed_character(std::string_view(Fl::event_text(), Fl::event_length())) : '\0';
    WPARAM key = virtual_key(Fl::event_key(), typed != '\0');
    if (!key)
        return;
    // Keys pressed while Alt is held are the system's (mnemonics); Alt itself goes up as a
    // plain key.
    bool alt = key == VK_MENU ? down : Fl::event_state(FL_ALT) != 0;
    UINT message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    LPARAM flags = (down ? key_down_flags : key_up_flags) | (alt ? alt_down_flag : 0);
    display::post_key(message, key, flags, down ? std::optional<char>(typed) : std::nullopt);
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
