// The keyboard state the program thread sees: it changes as the thread takes the user's
// key messages from its queue, so that it matches the message being handled.
#pragma once

#include "message_queue.h"

#include <windows.h>

#include <optional>

namespace w32layer {

bool shift_down();
// The character that the last key down taken from the queue types, when it was `key` and
// its front end said (0 for none).
std::optional<char> typed_character(WPARAM key);
// Program thread: follows a message of the user's just taken from the queue.
void track_key(const message_queue::QueuedMessage &input);
void reset_input_state();

}  // namespace w32layer
