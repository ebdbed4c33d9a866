/*
 * Translates a window's Windows style and owner into X11 properties, and asks the window manager
 * to activate a window. The atoms below are shared by these functions and stay None until
 * prepare_window_manager_hints has run, so it must come first. Screen::open then shows a window,
 * hints it and, if it is the active one, calls activate; the X window id that these calls use
 * exists only after show().
 */
#include "window_manager_hints.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace w32layer::fltk {
namespace {

// The Motif window manager hints, which the common window managers read.
enum : unsigned long {
    // The first two say which fields of the property are filled in; the function_ bits go in its
    // second field and the decoration_ bits in its third.
    hint_functions = 1,
    hint_decorations = 2,
    function_resize = 2,
    function_move = 4,
    function_minimize = 8,
    function_maximize = 16,
    function_close = 32,
    decoration_border = 2,
    decoration_resize_handle = 4,
    decoration_title = 8,
    decoration_menu = 16,
    decoration_minimize = 32,
    decoration_maximize = 64,
};

Atom motif_hints = None;
Atom active_window = None;
Atom window_state = None;
Atom skip_task_bar = None;

void set_motif_hints(Window window, DWORD style, bool dialog)
{
    unsigned long functions = function_move, decorations = 0;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a window with a
    // border alone gets no title.
    if ((style & WS_CAPTION) == WS_CAPTION)
        decorations |= decoration_border | decoration_title;
    // The minimize and maximize boxes count only together with WS_SYSMENU, as on Windows.
    if (style & WS_SYSMENU) {
        functions |= function_close;
        // The bit of DS_MODALFRAME has this meaning for dialogs only, hence the check of `dialog`.
        if (!(dialog && (style & DS_MODALFRAME)))
            decorations |= decoration_menu;
        if (style & WS_MINIMIZEBOX) {
            functions |= function_minimize;
            decorations |= decoration_minimize;
        }
        if (style & WS_MAXIMIZEBOX) {
            functions |= function_maximize;
            decorations |= decoration_maximize;
        }
    }
    if (style & WS_THICKFRAME) {
        functions |= function_resize;
        decorations |= decoration_resize_handle;
    }
    // Xlib takes data of format 32 as an array of long, even where a long has 64 bits.
    long hints[5] = {static_cast<long>(hint_functions | hint_decorations), static_cast<long>(functions),
                     static_cast<long>(decorations), 0, 0};
    XChangeProperty(fl_display, window, motif_hints, motif_hints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(hints), 5);
}

// FLTK asks for static gravity, which puts the client area, not the frame, at the position.
void set_size_hints(Fl_Window &window, DWORD style, bool frame_at_position)
{
    XSizeHints hints{};
    hints.flags = USPosition | PPosition | PMinSize | PWinGravity;
    hints.x = window.x();
    hints.y = window.y();
    hints.min_width = window.w();
    hints.min_height = window.h();
    // With the maximum equal to the minimum, the window has a fixed size.
    if (!(style & WS_THICKFRAME)) {
        hints.flags |= PMaxSize;
        hints.max_width = window.w();
        hints.max_height = window.h();
    }
    hints.win_gravity = frame_at_position ? NorthWestGravity : StaticGravity;
    // This replaces the whole property, so position and sizes are given again and not just the
    // gravity.
    XSetWMNormalHints(fl_display, fl_xid(&window), &hints);
}

}  // namespace

void prepare_window_manager_hints()
{
    // False has the display create a name it does not know yet, instead of returning None.
    motif_hints = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
    active_window = XInternAtom(fl_display, "_NET_ACTIVE_WINDOW", False);
    window_state = XInternAtom(fl_display, "_NET_WM_STATE", False);
    skip_task_bar = XInternAtom(fl_display, "_NET_WM_STATE_SKIP_TASKBAR", False);
}

void hint_window_manager(Fl_Window &window, const display::WindowState &state, Fl_Window *below)
{
    Window xid = fl_xid(&window);
    // "#32770" is the class name Windows gives its dialogs.
    bool dialog = state.class_name == "#32770";
    set_motif_hints(xid, state.style, dialog);
    set_size_hints(window, state.style, dialog);
    // Appending keeps any states already in the property.
    if (state.owner)
        XChangeProperty(fl_display, xid, window_state, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<unsigned char *>(&skip_task_bar), 1);
    // `below` is null when no shown window was found for this one to stay above.
    if (below)
        XSetTransientForHint(fl_display, xid, fl_xid(below));
}

void activate(Fl_Window &window)
{
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = fl_xid(&window);
    request.xclient.message_type = active_window;
    request.xclient.format = 32;
    request.xclient.data.l[0] = 1;  // asked for by an application
    // The time of the last event lets the window manager weigh the request against newer user
    // activity.
    request.xclient.data.l[1] = static_cast<long>(fl_event_time);
    Window root = RootWindow(fl_display, fl_screen);
    // Sent to the root window with these masks, the event reaches the window manager, which may
    // refuse it.
    XSendEvent(fl_display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
}

}  // namespace w32layer::fltk
