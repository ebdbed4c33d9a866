// The one library state of the process, in the layer's window system and on its clock.
#include "library_state.h"

#include <cstdio>

namespace lorvex {

namespace {

Surroundings layer_surroundings()
{
    using namespace std::chrono;
    return {
        [](HWND window) { return IsWindow(window) != FALSE; },
        [](HWND window, UINT message) { return PostMessageA(window, message, 0, 0) != FALSE; },
        [](const std::string &line) {
            std::fprintf(stderr, "%s\n", line.c_str());
            std::fflush(stderr);
        },
        layer_clock(),
        duration_cast<microseconds>(system_clock::now().time_since_epoch()),
    };
}

}  // namespace

LibraryState &library()
{
    static const std::shared_ptr<LibraryState> state = std::make_shared<LibraryState>(layer_surroundings());
    return *state;
}

}  // namespace lorvex
