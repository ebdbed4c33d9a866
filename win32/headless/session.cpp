// The headless front end. The program thread runs WinMain; the test thread posts the user's
// input into the program's queue, as the window system would, and reads the window table
// under its lock once the program is idle.
#include <w32layer/headless.h>
#include <w32layer/program_thread.h>

#include "clock_control.h"
#include "front_end.h"
#include "icons.h"
#include "message_queue.h"
#include "window_table.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <variant>

namespace w32layer::headless {
namespace {

using namespace std::chrono_literals;

// give_up's message in settle spells this limit out as "10 s", so the two have to change together.
constexpr std::chrono::milliseconds busy_limit = 10s;

// The layer holds one program's state at a time.
std::atomic<bool> session_open{false};

// Aborts the process instead of throwing, so no handler and no destructor runs. It is kept for a
// session that cannot go on; a wrong handle or control id from the caller is thrown as an
// exception instead.
[[noreturn]] void give_up(const char *what)
{
    std::fprintf(stderr, "headless session: %s\n", what);
    std::abort();
}

// Under the table's lock.
bool is_message_box(const Window &window)
{
    return window.dialog && window.dialog->message_box;
}

// The returned pointer is good only while the caller holds the table's lock. Windows that are not
// message boxes are taken in table order, so a second dialog does not replace the first as the
// main window while that one exists.
Window *main_window_locked()
{
    for (Window *window : top_level_windows())
        if (!is_message_box(*window))
            return window;
    return nullptr;
}

// Accepts a null window, so that callers can pass on the result of a lookup that found nothing.
// When several controls share an id, the first in the table's order wins.
Window *control_of(Window *window, int id)
{
    if (window)
        for (Window *control : children_of(window->handle))
            if (control->id == id)
                return control;
    return nullptr;
}

Window *existing(HWND handle)
{
    Window *window = find_window(handle);
    if (!window)
        throw std::invalid_argument("headless session: not a window");
    return window;
}

// The control the user aims at: in the active window, else in the main window.
HWND target_control(int id)
{
    // The lock ends with this function, before the caller posts input and waits for the program,
    // so a handle is returned and not a pointer into the table.
    auto lock = lock_windows();
    Window *control = control_of(active_window(), id);
    // With a message box active, an id the box lacks is still found in the main window behind it.
    // If that window is disabled, the input sent to the control is lost.
    if (!control)
        control = control_of(main_window_locked(), id);
    if (!control)
        throw std::invalid_argument("headless session: no control " + std::to_string(id) +
                                    " in the active or the main window");
    return control->handle;
}

constexpr LPARAM key_down_flags = 1;                  // repeat count 1
constexpr LPARAM key_up_flags = 0xC0000001;           // released, was down, repeat count 1
constexpr LPARAM alt_down_flag = 0x20000000;          // the context code: Alt is held

}  // namespace

Session::Session(WinMainEntry entry) : Session(entry, ClockKind::virtual_clock) {}

Session::Session(WinMainEntry entry, ClockKind kind) : clock_(kind)
{
    // The exchange tests and claims the flag in one step, so that of two threads opening a session
    // at once only one gets past it.
    if (session_open.exchange(true))
        give_up("a session is already open; the layer holds one program at a time");
    // Both settings must be in place before the program thread starts and can ask for them. A text
    // of 5 characters measures 40 x 16 pixels.
    front_end::set_text_extent([](std::string_view text) { return SIZE{8 * static_cast<LONG>(text.size()), 16}; });
    front_end::set_screen_size(SIZE{1024, 768});
    // The units are the same for every font name and point size, which keeps dialog layouts
    // predictable: 40 x 16 dialog units come to 40 * 6 / 4 = 60 by 16 * 13 / 8 = 26 pixels.
    program_ = std::make_unique<ProgramThread>(
        entry, kind, [](std::string_view, int) { return BaseUnits{6, 13}; });
    settle();
}

Session::~Session()
{
    // The program thread has to be joined before the flag is cleared, or a new session could reset
    // the layer while the old program still ran in it.
    program_.reset();
    session_open = false;
}

void Session::settle()
{
    // Blocks the calling thread, not the program's, for at most busy_limit. Every simulated action
    // ends here, which is what lets a test read the windows straight afterwards.
    switch (message_queue::wait_until_idle(busy_limit)) {
    case message_queue::Idleness::idle:
        return;
    case message_queue::Idleness::finished:
        // No program thread is left to run what falls due: this thread does.
        clock_control::run_due_actions();
        return;
    case message_queue::Idleness::busy:
        // A program may well be busy that long on a real bus; only a test stops it.
        if (clock_ == ClockKind::real_clock)
            return;
        give_up("the program is still busy after 10 s");
    }
}

void Session::advance(std::chrono::microseconds duration)
{
    settle();
    if (clock_ == ClockKind::real_clock) {
        std::this_thread::sleep_for(duration);
        settle();
        return;
    }
    // Taken after the first settle, because a program that sleeps while it finishes its work moves
    // the virtual clock itself.
    Micros until = now() + duration;
    // The next time is read afresh on each round, since an action may ask for further ones.
    // Advancing 100 ms from 0 with an action at 30 that asks for another at 60 stops the clock at
    // 30, 60 and then 100. An action due exactly at the end still runs in the loop; one at 101 ms
    // waits for a later call.
    for (auto next = clock_control::next_action_time(); next && *next <= until;
         next = clock_control::next_action_time()) {
        clock_control::move_to(*next);
        // The clock must already stand at the action's time when the program is woken; settle then
        // holds the loop until the action and the messages it posted are dealt with.
        message_queue::wake();
        settle();
    }
    clock_control::move_to(until);
    settle();
}

std::chrono::microseconds Session::now() const
{
    // The qualification matters: a plain now() would name this member and call itself without end.
    return w32layer::now();
}

bool Session::finished() const
{
    return program_->finished();
}

int Session::exit_code() const
{
    // The program thread stores its result before it reports that it finished, so a result read
    // after this check is the final one.
    if (!finished())
        throw std::logic_error("headless session: the program has not ended");
    return program_->exit_code();
}

HWND Session::main_window() const
{
    auto lock = lock_windows();
    Window *window = main_window_locked();
    return window ? window->handle : nullptr;
}

std::string Session::control_text(int id) const
{
    auto lock = lock_windows();
    // Looks in the main window only, unlike target_control, even while another dialog is active.
    Window *control = control_of(main_window_locked(), id);
    if (!control)
        throw std::invalid_argument("headless session: no control " + std::to_string(id) +
                                    " in the main window");
    return control->text;
}

std::vector<ControlView> Session::controls(HWND window) const
{
    auto lock = lock_windows();
    std::vector<ControlView> views;
    for (Window *control : children_of(existing(window)->handle))
        views.push_back({control->handle, control->id, control->class_name, control->text, control->style,
                         control->rect});
    return views;
}

std::string Session::window_text(HWND window) const
{
    auto lock = lock_windows();
    return existing(window)->text;
}

bool Session::is_enabled(HWND window) const
{
    auto lock = lock_windows();
    return existing(window)->enabled();
}

std::optional<IconView> Session::window_icon(HWND window, WPARAM size) const
{
    HICON icon;
    {
        auto lock = lock_windows();
        Window *found = existing(window);
        // Any size other than ICON_BIG reads the small icon.
        icon = size == ICON_BIG ? found->big_icon : found->small_icon;
    }
    if (!icon)
        return std::nullopt;
    IconView view{icon, 0, 0, {}};
    if (std::optional<IconImage> image = icon_image(icon)) {
        view.width = image->width;
        view.height = image->height;
        view.pixels = std::move(image->pixels);
    }
    return view;
}

HWND Session::focus() const
{
    auto lock = lock_windows();
    return keyboard_focus();
}

std::vector<MessageBoxView> Session::message_boxes() const
{
    auto lock = lock_windows();
    std::vector<MessageBoxView> boxes;
    for (Window *window : top_level_windows()) {
        if (!is_message_box(*window))
            continue;
        // The box window's own text is its caption. The message is the text of its STATIC child,
        // filled in below; with several, the last one would win.
        MessageBoxView view{window->handle, window->owner, "", window->text, window->dialog->box_type, {}};
        for (Window *control : children_of(window->handle)) {
            if (control->class_name == "STATIC")
                view.text = control->text;
            else if (control->class_name == "BUTTON")
                view.buttons.push_back(control->text);
        }
        boxes.push_back(std::move(view));
    }
    return boxes;
}

std::vector<DrawnTextView> Session::drawn_texts(HWND window) const
{
    {
        auto lock = lock_windows();
        // Called only for its exception: drawing_of returns an empty record for a bad handle,
        // which would look like a window that has drawn nothing.
        existing(window);
    }
    std::vector<DrawnTextView> texts;
    for (const Drawing &drawing : front_end::drawing_of(window))
        if (const auto *text = std::get_if<DrawnText>(&drawing.shape))
            texts.push_back({text->text, text->extent, text->layout, text->format});
    return texts;
}

SIZE Session::client_size(HWND window) const
{
    {
        auto lock = lock_windows();
        existing(window);
    }
    return front_end::client_size(window);
}

WindowClassView Session::window_class(HWND window) const
{
    auto lock = lock_windows();
    Window *found = existing(window);
    // Only windows of a registered class have a canvas, so this must come before the reads through
    // it below.
    if (!found->canvas)
        throw std::invalid_argument("headless session: the window is of no registered class");
    return {found->class_name, found->canvas->class_style, found->class_icon, found->class_cursor,
            found->canvas->background};
}

void Session::type_text(int id, std::string_view text)
{
    HWND control = target_control(id);
    // The click moves the focus as a user's would. The characters are then aimed at the control
    // itself, so they still go there if the program moves the focus meanwhile.
    input(control, WM_LBUTTONDOWN, 0, 0);
    input(control, WM_LBUTTONUP, 0, 0);
    // The cast keeps Windows-1252 characters above 127 positive: 0xE9 stays 233, where a signed
    // char would be sign-extended to a huge WPARAM. No key messages are sent, only WM_CHAR.
    for (char c : text)
        input(control, WM_CHAR, static_cast<unsigned char>(c), key_down_flags);
}

void Session::click_button(int id)
{
    HWND control = target_control(id);
    input(control, WM_LBUTTONDOWN, 0, 0);
    input(control, WM_LBUTTONUP, 0, 0);
}

void Session::press_key(int virtual_key)
{
    press_key(virtual_key, Modifier::none);
}

void Session::press_key(int virtual_key, Modifier modifier)
{
    switch (modifier) {
    case Modifier::none:
        key(WM_KEYDOWN, virtual_key, key_down_flags);
        key(WM_KEYUP, virtual_key, key_up_flags);
        return;
    case Modifier::shift:
        // Each call settles, so the program has taken Shift going down before the key arrives, and
        // the key's release before Shift's.
        key(WM_KEYDOWN, VK_SHIFT, key_down_flags);
        key(WM_KEYDOWN, virtual_key, key_down_flags);
        key(WM_KEYUP, virtual_key, key_up_flags);
        key(WM_KEYUP, VK_SHIFT, key_up_flags);
        return;
    case Modifier::alt:
        // Keys pressed while Alt is down are system keys; Alt itself goes up as a plain key.
        key(WM_SYSKEYDOWN, VK_MENU, key_down_flags | alt_down_flag);
        // The combined flags are 0x20000001 for a press and 0xE0000001 for the release below.
        key(WM_SYSKEYDOWN, virtual_key, key_down_flags | alt_down_flag);
        key(WM_SYSKEYUP, virtual_key, key_up_flags | alt_down_flag);
        key(WM_KEYUP, VK_MENU, key_up_flags);
        return;
    }
}

void Session::click_close_box()
{
    HWND window;
    {
        auto lock = lock_windows();
        Window *active = active_window();
        if (!active)
            return settle();  // nothing takes the click
        if (!(active->style & WS_SYSMENU))
            throw std::invalid_argument("headless session: the active window has no close box");
        window = active->handle;
    }
    input(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void Session::press_ok()
{
    HWND ok = nullptr;
    {
        auto lock = lock_windows();
        std::vector<Window *> windows = top_level_windows();
        // Searches from the newest window back, so the topmost box comes first. A box without an
        // IDOK button is passed over and the search goes on to the one below it.
        for (auto it = windows.rbegin(); it != windows.rend() && !ok; ++it)
            if (is_message_box(**it))
                if (Window *button = control_of(*it, IDOK))
                    ok = button->handle;
    }
    if (!ok)
        throw std::invalid_argument("headless session: no message box is open");
    input(ok, WM_LBUTTONDOWN, 0, 0);
    input(ok, WM_LBUTTONUP, 0, 0);
}

void Session::click(HWND window, POINT point, MouseButton button)
{
    mouse(window, button, true, point);
    mouse(window, button, false, point);
}

void Session::double_click(HWND window, POINT point, MouseButton button)
{
    // Both clicks land on the same point, and the virtual clock stands still between them unless
    // the program moves it, so the second press falls within the double-click limits. A class with
    // CS_DBLCLKS gets down, up, double click, up.
    click(window, point, button);
    click(window, point, button);
}

void Session::resize(HWND window, SIZE client)
{
    bool movable;
    {
        auto lock = lock_windows();
        movable = accepts_input(existing(window)->handle);
    }
    if (movable)
        front_end::resize_client(window, client);
    // resize_client returns at once, so the new size and the repainting are in place only after
    // this wait.
    settle();
}

void Session::mouse(HWND window, MouseButton button, bool down, POINT point)
{
    {
        auto lock = lock_windows();
        existing(window);
    }
    front_end::mouse_button(window, button, down, point);
    settle();
}

void Session::input(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    message_queue::post_input(MSG{window, message, wparam, lparam, 0, {}});
    settle();
}

// Keys go to the window with the focus when the program takes them.
void Session::key(UINT message, int virtual_key, LPARAM flags)
{
    // The null window leaves the choice of target to the moment the program takes the key, so a
    // key that moves the focus sends the next one to the new control.
    input(nullptr, message, static_cast<WPARAM>(virtual_key), flags);
}

}  // namespace w32layer::headless
