// Windows 95's look for a dialog and its controls (push buttons, group boxes, edits, static
// texts), drawn with FLTK in the window being drawn.
#pragma once

#include "fonts.h"

#include <w32layer/display.h>

namespace w32layer::fltk {

struct ControlLook {
    bool focused;        // it has the keyboard focus, in the active window
    bool default_frame;  // a push button shown as the one Enter presses
};

void paint_dialog_face(int width, int height);
void paint_control(const display::ControlState &control, const ControlLook &look, const Font &font);

}  // namespace w32layer::fltk
