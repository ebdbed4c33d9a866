// The program thread's message queue. Any thread may post; the program thread waits for
// messages; a front end waits for the program to be idle. Posted messages are taken first,
// then the user's input, then WM_QUIT once the quit state is set.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>

namespace w32layer::message_queue {

struct QueuedMessage {
    MSG msg;
    bool input;  // the user's keys and clicks, lost when aimed at a disabled window
    // A key going down, from a front end that knows the user's keyboard layout: the
    // character it types (0 for none), for TranslateMessage.
    std::optional<char> typed = std::nullopt;
};

// Empties the queue and clears the quit state and the program's status.
void reset();

void post(const MSG &msg);
// The user's input. Input aimed at no window (a null hwnd) goes to the keyboard focus of
// the moment the program takes it, as keys typed ahead do.
void post_input(const MSG &msg, std::optional<char> typed = std::nullopt);
void post_quit(int exit_code);
// Asks the program thread to look again (an action fell due on the virtual clock).
void wake();

// Program thread: the next message, blocking until there is one. On the virtual clock the
// due actions run first, before it blocks.
QueuedMessage wait();

// Readable whenever the queue may have something for the program thread, so that a front
// end with an event loop of its own can wait on it.
int event_fd();

// Readable once the program thread has handled messages and waits again, or has finished:
// the moment a front end that draws shows the windows anew. `display_seen` empties it.
int display_fd();
void display_seen();

// The program's WinMain has returned.
void mark_program_finished();
bool program_finished();
// Front end: waits up to `timeout` for the program to finish; whether it did.
bool wait_until_finished(std::chrono::milliseconds timeout);

enum class Idleness { idle, finished, busy };
// Front end: waits up to `timeout` until the program thread waits for input with nothing
// queued and no clock action due, or has finished.
Idleness wait_until_idle(std::chrono::milliseconds timeout);

}  // namespace w32layer::message_queue
