// Copying a window's text into a caller's buffer the way Windows does: never past its end.
#pragma once

#include <string_view>

namespace w32layer {

// Copies at most capacity - 1 characters of `text` and a NUL into `buffer` and returns how
// many characters were copied; a capacity of 0 or less (or no buffer) writes nothing.
int copy_bounded(std::string_view text, char *buffer, int capacity);

}  // namespace w32layer
