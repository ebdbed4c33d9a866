/*
 * Connects FLTK to the X display and runs the Windows program on a ProgramThread while this thread
 * serves the screen. open_display has to succeed before run, which needs fonts and screen
 * measures.
 */
#include "fltk_front_end.h"

#include "fonts.h"
#include "screen.h"
#include "window_manager_hints.h"

#include <w32layer/display.h>
#include <w32layer/program_thread.h>

#include <FL/Fl.H>
#include <FL/x.H>

#include <cstdlib>

namespace w32layer::fltk {
namespace {

void program_has_changed(int, void *screen)
{
    // Acknowledged before the refresh, so that a change made while refreshing is not marked as
    // seen without being drawn.
    display::changes_seen();
    static_cast<Screen *>(screen)->refresh();
}

}  // namespace

bool open_display()
{
    const char *name = std::getenv("DISPLAY");
    if (!name || !*name)
        return false;
    Display *display = XOpenDisplay(name);
    if (!display)
        return false;
    fl_open_display(display);
    return true;
}

int run(WinMainEntry entry)
{
    Fonts fonts = choose_fonts();
    prepare_window_manager_hints();
    Screen screen(fonts);
    // Text measuring and screen size are set before the program is created, so it cannot ask for
    // them too early.
    front_end::set_text_extent([measure = TextMeasure(fonts.system)](std::string_view text) {
        return measure.extent(text);
    });
    front_end::set_screen_size(SIZE{Fl::w(), Fl::h()});
    ProgramThread program(entry, ClockKind::real_clock,
                          [units = fonts.dialog.units](std::string_view, int) { return units; });
    Fl::add_fd(display::changes_fd(), FL_READ, program_has_changed, &screen);
    // No timeout: the loop sleeps until the display or the program has something.
    constexpr double forever = 1e20;
    while (!program.finished())
        Fl::wait(forever);
    // The callback holds a pointer to the local `screen`, so it must be gone before run returns.
    Fl::remove_fd(display::changes_fd());
    return program.exit_code();
}

}  // namespace w32layer::fltk
