// The program's windows on the screen: one WindowView for each visible top-level window of
// the layer, created, updated and closed as the program's own windows come and go.
#pragma once

#include "fonts.h"
#include "window_view.h"

#include <map>
#include <memory>

namespace w32layer::fltk {

class Screen {
public:
    explicit Screen(const Fonts &fonts) : fonts_(fonts) {}

    // Brings the shown windows in line with the program's windows.
    void refresh();

private:
    void open(const display::WindowState &state, const std::vector<display::WindowState> &states);
    // Brings forward the topmost window that `window` waits for (a box or dialog it owns).
    void bring_forward_for(HWND window);

    const Fonts &fonts_;
    std::map<HWND, std::unique_ptr<WindowView>> views_;
};

}  // namespace w32layer::fltk
