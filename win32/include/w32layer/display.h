// The seam for a front end that shows the program's windows to a person. The program runs
// on its own thread (ProgramThread, on the real clock); the front end waits on `changes_fd`,
// which becomes readable each time the program has handled its messages and waits again,
// reads what every window shows, and hands in the user's input: keys and the close box here,
// the mouse and the frame's size through client_area.h. Texts are Windows-1252.
#pragma once

#include <w32layer/client_area.h>

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace w32layer::display {

struct ControlState {
    HWND handle;
    int id;
    std::string class_name;  // "BUTTON", "EDIT", "STATIC"
    std::string text;
    DWORD style;
    DWORD ex_style;
    RECT rect;               // pixels, in the window's client area
    bool pressed;            // a push button held down
};

// An icon's image: 0xAARRGGBB pixels, rows top first.
struct IconImage {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

struct WindowState {
    HWND handle;
    HWND owner;
    std::string class_name;  // "#32770" for dialogs and message boxes
    std::string text;        // the caption
    DWORD style;
    DWORD ex_style;
    RECT rect;               // the client area, in pixels on the screen
    HWND focus;              // the control with the focus while the window is active
    bool active;             // the window that takes the user's keys
    bool message_box;
    std::vector<ControlState> controls;  // in the order they were created
    // The window's big icon (WM_SETICON), else its small one, else its class's; nullopt when
    // it has none or not as an image from the program's resources.
    std::optional<IconImage> icon;
    // Windows of a registered class: what they have drawn in their client area.
    std::optional<PaintRecord> drawing;
};

// Readable once the program has handled messages and waits again, or has finished.
int changes_fd();
// Empties `changes_fd`; call before reading the windows.
void changes_seen();

// The program's top-level windows, the first created first.
std::vector<WindowState> windows();

// The user clicked the close box in the title bar of `window`.
void click_close_box(HWND window);
// A key going down or up (WM_KEYDOWN, WM_KEYUP, or with Alt WM_SYSKEYDOWN, WM_SYSKEYUP), for
// the window with the keyboard focus when the program takes it; `typed` is the character that
// the user's keyboard layout makes of a key going down.
void post_key(UINT message, WPARAM key, LPARAM flags, std::optional<char> typed);

}  // namespace w32layer::display
