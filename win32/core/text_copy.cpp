/*
 * Copies text into a fixed buffer, cutting it to fit.
 */
#include "text_copy.h"

#include <algorithm>
#include <cstring>

namespace w32layer {

int copy_bounded(std::string_view text, char *buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return 0;
    // One place is kept for the NUL: "window" into a capacity of 5 gives "wind".
    std::size_t count = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

}  // namespace w32layer
