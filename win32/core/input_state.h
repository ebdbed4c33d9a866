// The keyboard state the program thread sees: it changes as the thread takes the user's
// key messages from its queue, so that it matches the message being handled.
#pragma once

#include <windows.h>

namespace w32layer {

bool shift_down();
// Program thread: follows a key message of the user's just taken from the queue.
void track_key(const MSG &msg);
void reset_input_state();

}  // namespace w32layer
