// One top-level window of the program on the screen: it draws what the layer's window
// shows (a dialog's controls, or what a window of a registered class has painted) and turns
// the user's clicks, keys, close box and frame into the program's input. It has no FLTK
// widgets inside, so that nothing of FLTK's own keyboard handling (Esc closing the window,
// Tab or Enter moving the focus) comes between the user and the program.
#pragma once

#include "fonts.h"

#include <w32layer/display.h>

#include <FL/Fl_Double_Window.H>

#include <functional>

namespace w32layer::fltk {

class WindowView : public Fl_Double_Window {
public:
    WindowView(const display::WindowState &state, int x, int y, const Fonts &fonts);

    HWND hwnd() const { return state_.handle; }
    const display::WindowState &state() const { return state_; }
    // Shows the window's state from now on.
    void update(const display::WindowState &state);

    // Called with the window when the user clicks it while it takes no input (a box is open
    // for it): Windows then brings that box forward.
    std::function<void(HWND)> on_click_while_disabled;

    void resize(int x, int y, int w, int h) override;

protected:
    void draw() override;
    int handle(int event) override;

private:
    void draw_dialog();
    void draw_painting();
    // The control that a click at (x, y) reaches, or null for the window itself: statics and
    // group boxes let clicks through, as on Windows.
    const display::ControlState *control_at(int x, int y) const;
    void mouse_button(bool down);
    void key(bool down);
    void show_icon();

    display::WindowState state_;
    const Fonts &fonts_;
    HWND mouse_target_ = nullptr;  // the window a held mouse button went down in
    POINT mouse_origin_{};         // its client area's top left, in this window
};

}  // namespace w32layer::fltk
