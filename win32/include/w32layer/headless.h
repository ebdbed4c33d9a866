// The headless front end: a test plays the user of one program. The program's WinMain runs
// on a thread of its own, with its own loops, on the virtual clock (or the real one, for a
// person at a terminal); the test types, clicks, presses keys, closes boxes and resizes
// windows, and reads what a user would see. One session at a time.
//
// Every action returns once the program is idle again (see settle). Texts are Windows-1252,
// as the program holds them. The screen is 1024 x 768 pixels, and the system font that
// windows draw their texts in is 8 x 16 pixels a character.
#pragma once

#include <w32layer/clock.h>
#include <w32layer/client_area.h>
#include <w32layer/program_thread.h>

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace w32layer::headless {

using w32layer::WinMainEntry;
using w32layer::ClockKind;
using w32layer::MouseButton;

// A key held down while another is pressed.
enum class Modifier { none, shift, alt };

struct MessageBoxView {
    HWND box;             // the box's own window
    HWND owner;           // the window it was opened for (may be null)
    std::string text;
    std::string caption;
    UINT type;            // the MB_ flags it was opened with
    std::vector<std::string> buttons;  // as shown, e.g. {"OK"}
};

// An icon a window shows: its handle and, for an icon from LoadIconA, its image
// (0xAARRGGBB pixels, rows top first); width 0 and no pixels for any other handle.
struct IconView {
    HICON icon;
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

// The class a window of a registered class was made from, as RegisterClassA took it.
struct WindowClassView {
    std::string name;
    UINT style;  // the CS_ flags
    HICON icon;
    HCURSOR cursor;
    HBRUSH background;
};

struct ControlView {
    HWND control;
    int id;                  // 65535 for the -1 of a template
    std::string class_name;  // "BUTTON", "EDIT", "STATIC"
    std::string text;
    DWORD style;
    RECT rect;               // pixels, in the window's client area
};

// A text a window has drawn in its client area, still to be seen there.
struct DrawnTextView {
    std::string text;
    RECT rect;    // where it sits, in client pixels
    RECT layout;  // the rectangle the program gave DrawTextA
    UINT format;  // the DT_ flags
};

class Session {
public:
    // Resets the layer (no windows, empty queue, virtual clock at 0), starts the program and
    // returns once it is idle or has ended.
    explicit Session(WinMainEntry entry);
    // The same on the clock of `kind`: on the real clock, the clock's actions run on a timer
    // thread and time passes as it does.
    Session(WinMainEntry entry, ClockKind kind);
    // Ends a program still running (posts WM_QUIT, which ends its boxes and dialogs in turn)
    // and joins its thread, then closes the device handles it left open, as the end of a
    // process does. A program that has not ended within 5 s is reported and aborts the test.
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Waits until the program waits for input, its queue is empty, and no clock action is due
    // (or WinMain has returned). On the virtual clock a program still busy after 10 s is
    // reported and aborts the test; on the real clock, as for a person, it is left running and
    // settle returns after 10 s.
    void settle();
    // Lets `duration` of virtual time pass while the program idles: due clock actions run in
    // order, and the program handles what they post, before the clock moves on.
    void advance(std::chrono::microseconds duration);
    std::chrono::microseconds now() const;

    bool finished() const;   // WinMain has returned
    int exit_code() const;   // its result; std::logic_error before it has finished

    // The program's top-level window that is not a message box (its dialog or main window).
    HWND main_window() const;
    // Text of control `id` of the main window (Windows-1252); std::invalid_argument when
    // there is no such control or no main window.
    std::string control_text(int id) const;
    // Every control of `window`, in the order they were created. This and the next two
    // throw std::invalid_argument for a handle that is not a window.
    std::vector<ControlView> controls(HWND window) const;
    std::string window_text(HWND window) const;
    bool is_enabled(HWND window) const;
    // The icon WM_SETICON gave `window` for `size` (ICON_BIG or ICON_SMALL); nullopt when
    // none was set. std::invalid_argument for a handle that is not a window.
    std::optional<IconView> window_icon(HWND window, WPARAM size) const;
    // The window with the keyboard focus: a control of the active window, or the active
    // window itself; null when no window is active.
    HWND focus() const;
    // Open message boxes, the first opened first.
    std::vector<MessageBoxView> message_boxes() const;
    // What a window of a registered class has drawn in its client area, oldest first, and the
    // size of that area. These throw std::invalid_argument for a handle that is not a window.
    std::vector<DrawnTextView> drawn_texts(HWND window) const;
    SIZE client_size(HWND window) const;
    // Also std::invalid_argument for a window of no registered class (a dialog, a box).
    WindowClassView window_class(HWND window) const;

    // The user's actions, each aimed at the active window (the topmost enabled one) the way
    // a real user's would be: input to a disabled window is lost. Control `id` is looked for
    // in the active window, then in the main window; std::invalid_argument when neither has it.
    void type_text(int id, std::string_view text);  // focuses control `id`, then types each character
    void click_button(int id);                       // left click on control `id`
    void press_key(int virtual_key);                 // to the focused control of the active window
    // With Alt, as Windows sends it: WM_SYSKEYDOWN for Alt and the key, WM_SYSKEYUP, WM_KEYUP.
    void press_key(int virtual_key, Modifier modifier);
    void click_close_box();  // title-bar close box of the active window (which must have one)
    void press_ok();         // OK on the topmost message box (one must be open)

    // The mouse, aimed at `window` (the window under the pointer, whether active or not) at
    // `point` of its client area; lost when the window is disabled. These and `resize` throw
    // std::invalid_argument for a handle that is not a window.
    void click(HWND window, POINT point, MouseButton button = MouseButton::left);  // press and release
    void double_click(HWND window, POINT point, MouseButton button = MouseButton::left);  // two at once
    // Drags the frame of `window` until its client area has `client`'s size; the frame of a
    // disabled window does not move.
    void resize(HWND window, SIZE client);

private:
    // Sends the user's input message, aimed at `window` (null: the keyboard focus), and settles.
    void input(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // A key going down or up, for the window with the keyboard focus when the program takes it.
    void key(UINT message, int virtual_key, LPARAM flags);
    // A mouse button going down or up over `window`.
    void mouse(HWND window, MouseButton button, bool down, POINT point);

    ClockKind clock_;
    std::unique_ptr<ProgramThread> program_;
};

}  // namespace w32layer::headless
