/*
 * Carries messages and work from other threads to the program thread, and tells front ends when
 * that thread is idle or done. Posters change the one shared Queue under its mutex, then signal an
 * eventfd; wait takes one item per pass in a fixed order and sleeps on the eventfd only after
 * finding nothing under the lock. Front ends sleep on a condition variable instead, notified when
 * the program thread is about to block or has finished. Sent work, clock actions and when_empty
 * run with the mutex released, so they may post.
 */
#include "message_queue.h"

#include "clock_control.h"

#include <sys/eventfd.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace w32layer::message_queue {
namespace {

// The waiter's wake-up: counts posts until the program thread drains it.
class EventFd {
public:
    EventFd() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        if (fd_ < 0) {
            std::perror("win32 layer: eventfd for the message queue");
            std::abort();
        }
    }
    ~EventFd() { close(fd_); }
    EventFd(const EventFd &) = delete;
    EventFd &operator=(const EventFd &) = delete;

    int fd() const { return fd_; }

    // The counter adds up, so several signals before a drain make one wake-up. Should it ever be
    // full, the write fails but the descriptor is readable anyway.
    void signal() const
    {
        std::uint64_t one = 1;
        while (write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }

    // Reading sets the counter to zero; since the descriptor does not block, a drain with nothing
    // signalled returns at once.
    void drain() const
    {
        std::uint64_t count;
        while (read(fd_, &count, sizeof count) < 0 && errno == EINTR) {
        }
    }

    void block() const
    {
        pollfd readable{fd_, POLLIN, 0};
        while (poll(&readable, 1, -1) < 0 && errno == EINTR) {
        }
    }

private:
    int fd_;
};

struct Queue {
    std::mutex mutex;
    std::condition_variable idle_changed;
    std::deque<MSG> posted;
    std::deque<MSG> input;
    std::deque<std::function<void()>> sent;
    bool quit_pending = false;
    int quit_code = 0;
    // Keeps the program from counting as idle between a wake() and the pass that answers it, as
    // wake() itself queues nothing.
    bool wake_pending = false;
    bool waiting = false;   // the program thread is blocked for want of messages
    bool finished = false;  // its WinMain has returned
    EventFd event;

    bool idle_locked() const
    {
        return waiting && nothing_queued() && !wake_pending;
    }

    // Asks the clock while the queue's mutex is held, so action_due must not call back into this
    // queue.
    bool nothing_queued() const
    {
        return sent.empty() && posted.empty() && input.empty() && !quit_pending && !clock_control::action_due();
    }
};

Queue &queue()
{
    static Queue instance;
    return instance;
}

// The cast keeps the low 32 bits, so the time wraps to 0 after 4294967295 ms, about 49.7 days.
MSG stamped(MSG msg)
{
    msg.time = static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now()).count());
    return msg;
}

}  // namespace

void reset()
{
    Queue &q = queue();
    std::deque<std::function<void()>> dropped;  // destroyed outside the lock
    // Declared after `dropped`, so it is released first and the destructors of the dropped work
    // can use the queue.
    std::lock_guard lock(q.mutex);
    dropped.swap(q.sent);
    q.posted.clear();
    q.input.clear();
    q.quit_pending = false;
    q.quit_code = 0;
    q.wake_pending = false;
    q.waiting = false;
    q.finished = false;
    q.event.drain();
}

void post(const MSG &msg)
{
    Queue &q = queue();
    {
        std::lock_guard lock(q.mutex);
        q.posted.push_back(stamped(msg));
    }
    q.event.signal();
}

void post_input(const MSG &msg)
{
    Queue &q = queue();
    {
        std::lock_guard lock(q.mutex);
        q.input.push_back(stamped(msg));
    }
    q.event.signal();
}

void post_quit(int exit_code)
{
    Queue &q = queue();
    {
        std::lock_guard lock(q.mutex);
        q.quit_pending = true;
        q.quit_code = exit_code;
    }
    q.event.signal();
}

void wake()
{
    Queue &q = queue();
    {
        std::lock_guard lock(q.mutex);
        q.wake_pending = true;
    }
    q.event.signal();
}

void send_work(std::function<void()> work)
{
    Queue &q = queue();
    {
        std::lock_guard lock(q.mutex);
        q.sent.push_back(std::move(work));
    }
    q.event.signal();
}

QueuedMessage wait(const MadeUpMessage &when_empty)
{
    Queue &q = queue();
    for (;;) {
        clock_control::run_due_actions();
        std::function<void()> work;
        {
            std::lock_guard lock(q.mutex);
            // Drained before looking, so that a post from now on leaves the fd readable.
            q.event.drain();
            if (!q.sent.empty()) {
                work = std::move(q.sent.front());
                q.sent.pop_front();
            } else if (!q.posted.empty()) {
                MSG msg = q.posted.front();
                q.posted.pop_front();
                return {msg, false};
            } else if (!q.input.empty()) {
                MSG msg = q.input.front();
                q.input.pop_front();
                return {msg, true};
            } else if (q.quit_pending) {
                // Cleared as it is taken, so one quit gives one WM_QUIT.
                q.quit_pending = false;
                return {stamped(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quit_code), 0, 0, {}}),
                        false};
            }
        }
        if (work) {
            work();
            // Starts over, so work sent meanwhile and newly due actions go before posted messages.
            continue;
        }
        if (std::optional<MSG> made_up = when_empty ? when_empty() : std::nullopt)
            return {stamped(*made_up), false};
        {
            // Something may have been queued while when_empty ran unlocked; looking again under
            // the lock that sets `waiting` keeps the idle state true.
            std::lock_guard lock(q.mutex);
            if (!q.nothing_queued())
                continue;
            q.wake_pending = false;
            q.waiting = true;
        }
        q.idle_changed.notify_all();
        q.event.block();
        std::lock_guard lock(q.mutex);
        q.waiting = false;
    }
}

int event_fd()
{
    return queue().event.fd();
}

void mark_program_finished()
{
    Queue &q = queue();
    {
        std::lock_guard lock(q.mutex);
        q.finished = true;
    }
    q.idle_changed.notify_all();
}

bool program_finished()
{
    Queue &q = queue();
    std::lock_guard lock(q.mutex);
    return q.finished;
}

bool wait_until_finished(std::chrono::milliseconds timeout)
{
    Queue &q = queue();
    std::unique_lock lock(q.mutex);
    return q.idle_changed.wait_for(lock, timeout, [&] { return q.finished; });
}

// The state is read again under the lock after the wait, so running out of time gives busy, and
// finished wins over idle.
Idleness wait_until_idle(std::chrono::milliseconds timeout)
{
    Queue &q = queue();
    std::unique_lock lock(q.mutex);
    q.idle_changed.wait_for(lock, timeout, [&] { return q.finished || q.idle_locked(); });
    if (q.finished)
        return Idleness::finished;
    return q.idle_locked() ? Idleness::idle : Idleness::busy;
}

}  // namespace w32layer::message_queue
