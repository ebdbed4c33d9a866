// The mouse as front ends report it (front_end::mouse_button): which buttons are held and the
// last press, that a second one may make a double click of.
#pragma once

namespace w32layer {

void reset_mouse_state();

}  // namespace w32layer
