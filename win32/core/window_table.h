// Every window of the program: its class, styles, text, rectangle and the dialog manager's
// state. One lock guards the table; it is never held while a window procedure runs.
#pragma once

#include <w32layer/client_area.h>

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace w32layer {

// What the dialog manager keeps for a modal dialog or a message box.
struct DialogState {
    DLGPROC procedure = nullptr;
    bool ended = false;
    INT_PTR result = 0;
    bool message_box = false;
    UINT box_type = 0;  // the MB_ flags, for a message box
};

// What a window of a registered class has to paint, and what it has drawn.
struct Canvas {
    UINT class_style = 0;         // the CS_ flags of its class
    HBRUSH background = nullptr;  // its class's brush, that erasing fills with
    RECT update{};                // the update region (its bounding rectangle); empty when valid
    bool erase = false;           // the update region's background is still to be erased
    PaintRecord drawn;
};

struct Window {
    HWND handle = nullptr;
    HWND parent = nullptr;  // child windows: the window they sit in
    HWND owner = nullptr;   // top-level windows: the window they were opened for, if any
    HINSTANCE instance = nullptr;  // the module it was created for
    std::string class_name; // built-in classes in upper case: "BUTTON", "EDIT", "STATIC", "#32770"
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    int id = 0;
    std::string text;       // Windows-1252, as the program gave it
    // Pixels. Child windows: their rectangle in the parent's client area. Top-level windows:
    // their client area on the screen (the frame around it is the front end's to draw).
    RECT rect{};
    HWND focus = nullptr;   // top-level windows: the child with the keyboard focus while active
    bool pressed = false;   // push buttons: held down by the mouse or the space bar
    HICON big_icon = nullptr;    // set by WM_SETICON, for the front ends to show
    HICON small_icon = nullptr;
    HICON class_icon = nullptr;  // windows of a registered class: shown where WM_SETICON set none
    HCURSOR class_cursor = nullptr;  // and shown over the client area
    bool destroying = false;
    std::optional<DialogState> dialog;
    std::optional<Canvas> canvas;  // windows of a registered class, which paint themselves

    bool is_child() const { return (style & WS_CHILD) != 0; }
    bool enabled() const { return (style & WS_DISABLED) == 0; }
    bool visible() const { return (style & WS_VISIBLE) != 0; }
    // Tab can reach it.
    bool tab_stop() const { return (style & WS_TABSTOP) && visible() && enabled(); }
};

// The table's lock; every function below expects it held by the caller.
std::unique_lock<std::mutex> lock_windows();

Window *find_window(HWND handle);
// The same for a call that a program made: no such window sets ERROR_INVALID_WINDOW_HANDLE.
Window *find_window_or_fail(HWND handle);
// Adds a window under a handle never used before, so that stale handles stay invalid.
HWND add_window(Window window);
void remove_window(HWND handle);
void remove_all_windows();

// In the order they were created.
std::vector<Window *> children_of(HWND parent);
std::vector<Window *> top_level_windows();

// The top-level window that `handle` belongs to (itself for a top-level window).
Window *root_of(HWND handle);
// Whether `ancestor` is a parent, grand-parent... of `handle`.
bool is_descendant(HWND handle, HWND ancestor);
// Input reaches a window only when it and every window it sits in are enabled.
bool accepts_input(HWND handle);
// The topmost visible and enabled top-level window: the one that gets the user's input.
Window *active_window();
// Where the user's keys go: the focused control of the active window, or the active window
// itself; null when no window is active.
HWND keyboard_focus();

}  // namespace w32layer
