// The program's WinMain on a thread of its own, as every front end runs it: the front end's
// own thread stays free to play the user and to show the windows.
#pragma once

#include <w32layer/clock.h>
#include <w32layer/win_main.h>

#include <functional>
#include <string_view>
#include <thread>

namespace w32layer {

// A dialog font's average character width and height in pixels: a dialog unit is a
// quarter of the first and an eighth of the second.
struct BaseUnits {
    int x;
    int y;
};
using BaseUnitsOf = std::function<BaseUnits(std::string_view font_name, int point_size)>;

class ProgramThread {
public:
    // Resets the layer (no windows, empty queue, the clock of `kind` at 0), then starts the
    // program with dialogs laid out in `base_units`.
    ProgramThread(WinMainEntry entry, ClockKind kind, BaseUnitsOf base_units);
    // Ends a program still running (posts WM_QUIT, which ends its boxes and dialogs in turn)
    // and joins its thread, then closes the device handles it left open, as the end of a
    // process does. A program that has not ended within 5 s is reported and aborts.
    ~ProgramThread();
    ProgramThread(const ProgramThread &) = delete;
    ProgramThread &operator=(const ProgramThread &) = delete;

    bool finished() const;  // WinMain has returned
    int exit_code() const;  // its result, once it has

private:
    std::thread thread_;
    int exit_code_ = 0;  // written by the program thread before it reports that it finished
};

}  // namespace w32layer
