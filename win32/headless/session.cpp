// The headless front end. The program thread runs WinMain; the test thread posts the user's
// input into the program's queue, as the window system would, and reads the window table
// under its lock once the program is idle.
#include <w32layer/headless.h>
#include <w32layer/program_thread.h>

#include "clock_control.h"
#include "front_end.h"
#include "message_queue.h"
#include "window_table.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace w32layer::headless {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds busy_limit = 10s;

// The layer holds one program's state at a time.
std::atomic<bool> session_open{false};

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

Window *main_window_locked()
{
    for (Window *window : top_level_windows())
        if (!is_message_box(*window))
            return window;
    return nullptr;
}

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
    auto lock = lock_windows();
    Window *control = control_of(active_window(), id);
    if (!control)
        control = control_of(main_window_locked(), id);
    if (!control)
        throw std::invalid_argument("headless session: no control " + std::to_string(id) +
                                    " in the active or the main window");
    return control->handle;
}

constexpr LPARAM key_down_flags = 1;                  // repeat count 1
constexpr LPARAM key_up_flags = 0xC0000001;           // released, was down, repeat count 1

}  // namespace

Session::Session(WinMainEntry entry) : Session(entry, ClockKind::virtual_clock) {}

Session::Session(WinMainEntry entry, ClockKind kind) : clock_(kind)
{
    if (session_open.exchange(true))
        give_up("a session is already open; the layer holds one program at a time");
    program_ = std::make_unique<ProgramThread>(
        entry, kind, [](std::string_view, int) { return BaseUnits{6, 13}; });
    settle();
}

Session::~Session()
{
    program_.reset();
    session_open = false;
}

void Session::settle()
{
    switch (message_queue::wait_until_idle(busy_limit)) {
    case message_queue::Idleness::idle:
        return;
    case message_queue::Idleness::finished:
        // No program thread is left to run what falls due: this thread does.
        clock_control::run_due_actions();
        return;
    case message_queue::Idleness::busy:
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
    Micros until = now() + duration;
    for (auto next = clock_control::next_action_time(); next && *next <= until;
         next = clock_control::next_action_time()) {
        clock_control::move_to(*next);
        message_queue::wake();
        settle();
    }
    clock_control::move_to(until);
    settle();
}

std::chrono::microseconds Session::now() const
{
    return w32layer::now();
}

bool Session::finished() const
{
    return program_->finished();
}

int Session::exit_code() const
{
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

void Session::type_text(int id, std::string_view text)
{
    HWND control = target_control(id);
    input(control, WM_LBUTTONDOWN, 0, 0);
    input(control, WM_LBUTTONUP, 0, 0);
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
    // Keys go to the window with the focus when the program takes them.
    if (modifier == Modifier::shift)
        input(nullptr, WM_KEYDOWN, VK_SHIFT, key_down_flags);
    input(nullptr, WM_KEYDOWN, static_cast<WPARAM>(virtual_key), key_down_flags);
    input(nullptr, WM_KEYUP, static_cast<WPARAM>(virtual_key), key_up_flags);
    if (modifier == Modifier::shift)
        input(nullptr, WM_KEYUP, VK_SHIFT, key_up_flags);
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

void Session::input(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    message_queue::post_input(MSG{window, message, wparam, lparam, 0, {}});
    settle();
}

}  // namespace w32layer::headless
