// What the program tests share: the boxes a user sees and closes, and the frames sent, written
// the way candump shows them ("01F#0141", lorvex::candump_frame), so that a failing assertion
// reads like a bus trace.
#pragma once

#include <w32layer/headless.h>

#include "test_frames.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace program_tests {

struct ExpectedBox {
    std::string text;      // Windows-1252
    std::string caption;
};

// Checks that the boxes open one after the other, each alone on top of the program's window
// and owned by it, with these texts, and closes each with OK.
void expect_boxes(w32layer::headless::Session &session, const std::vector<ExpectedBox> &boxes);

// Esc and the close box leave the program's dialog open; a click on control `quit` ends the
// program with exit code 0, having closed the bus and released the driver once each.
void expect_only_quit_ends(w32layer::headless::Session &session, int quit);

// The frames sent since the test bus was reset, as candump writes them.
std::vector<std::string> sent_texts();

// Checks that exactly `frames` were sent since the reset, each 1 ms after the one before, and
// that the program paused 1 ms after the last.
void expect_sent_one_millisecond_apart(const w32layer::headless::Session &session,
                                       const std::vector<std::string> &frames);

}  // namespace program_tests
