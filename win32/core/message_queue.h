// The program thread's message queue. Any thread may post; the program thread waits for
// messages; a front end waits for the program to be idle. Work sent by a front end runs
// first, then posted messages are taken, then the user's input, then WM_QUIT once the quit
// state is set, then the messages the program thread makes up when it has nothing else
// (WM_PAINT).
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>

namespace w32layer::message_queue {

struct QueuedMessage {
    MSG msg;
    bool input;  // the user's keys and clicks, lost when aimed at a disabled window
};

// Empties the queue and clears the quit state and the program's status.
void reset();

void post(const MSG &msg);
void post_input(const MSG &msg);
void post_quit(int exit_code);
// Asks the program thread to look again (an action fell due on the virtual clock).
void wake();
// Has the program thread run `work` while it waits for messages, as Windows has a window's
// thread handle what other threads send to its windows. Any thread; returns at once.
void send_work(std::function<void()> work);

// Program thread: what to take when nothing is queued; called outside the queue's lock.
using MadeUpMessage = std::function<std::optional<MSG>()>;

// Program thread: the next message, blocking until there is one. On the virtual clock the
// due actions run first, before it blocks; sent work runs while it waits.
QueuedMessage wait(const MadeUpMessage &when_empty);

// Readable whenever the queue may have something for the program thread, so that a front
// end with an event loop of its own can wait on it.
int event_fd();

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
