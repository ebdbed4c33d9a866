// The layer's clock: the real steady clock with a timer thread, or a virtual clock that
// moves only when a thread sleeps or a test advances it.
#include "clock_control.h"

#include "message_queue.h"

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace w32layer {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Actions in order of their time, ties in the order they were asked for.
using ActionKey = std::pair<Micros, std::uint64_t>;
using Actions = std::map<ActionKey, std::function<void()>>;

class Clock {
public:
    ~Clock()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (timer_.joinable())
            timer_.join();
    }

    void reset(ClockKind kind)
    {
        Actions dropped;  // destroyed outside the lock: their captures may call back
        {
            std::lock_guard lock(mutex_);
            dropped.swap(pending_);
            kind_ = kind;
            epoch_ = SteadyClock::now();
            virtual_now_ = Micros{0};
        }
        changed_.notify_all();
    }

    ClockKind kind()
    {
        std::lock_guard lock(mutex_);
        return kind_;
    }

    Micros now()
    {
        std::lock_guard lock(mutex_);
        return now_locked();
    }

    void call_at(Micros when, std::function<void()> action)
    {
        bool due_on_virtual_clock = false;
        {
            std::lock_guard lock(mutex_);
            pending_.emplace(ActionKey{when, next_order_++}, std::move(action));
            if (kind_ == ClockKind::virtual_clock)
                due_on_virtual_clock = when <= virtual_now_;
            else if (!timer_.joinable())
                timer_ = std::thread([this] { run_timer(); });
        }
        changed_.notify_all();
        // The program thread runs due actions before it blocks: wake it if it is waiting.
        if (due_on_virtual_clock)
            message_queue::wake();
    }

    bool action_due()
    {
        std::lock_guard lock(mutex_);
        return kind_ == ClockKind::virtual_clock && !pending_.empty() &&
               pending_.begin()->first.first <= virtual_now_;
    }

    std::optional<Micros> next_action_time()
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty())
            return std::nullopt;
        return pending_.begin()->first.first;
    }

    void move_to(Micros when)
    {
        std::lock_guard lock(mutex_);
        virtual_now_ = std::max(virtual_now_, when);
    }

    void run_due_actions()
    {
        std::lock_guard running(runner_);
        while (std::function<void()> action = take_due(std::nullopt))
            action();
    }

    void sleep_for(Micros duration)
    {
        if (kind() == ClockKind::real_clock) {
            std::this_thread::sleep_for(duration);
            return;
        }
        std::lock_guard running(runner_);
        Micros until = now() + duration;
        while (std::function<void()> action = take_due(until))
            action();
        move_to(until);
    }

private:
    Micros now_locked() const
    {
        if (kind_ == ClockKind::virtual_clock)
            return virtual_now_;
        return std::chrono::duration_cast<Micros>(SteadyClock::now() - epoch_);
    }

    // Virtual clock: removes the earliest action due by `until` (by now when not given),
    // moving time to the action's own time; an empty function when none is due.
    std::function<void()> take_due(std::optional<Micros> until)
    {
        std::lock_guard lock(mutex_);
        if (kind_ != ClockKind::virtual_clock || pending_.empty())
            return {};
        auto earliest = pending_.begin();
        Micros when = earliest->first.first;
        if (when > until.value_or(virtual_now_))
            return {};
        virtual_now_ = std::max(virtual_now_, when);
        std::function<void()> action = std::move(earliest->second);
        pending_.erase(earliest);
        return action;
    }

    // Real clock: runs each action at its time, outside the lock.
    void run_timer()
    {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (kind_ != ClockKind::real_clock || pending_.empty()) {
                changed_.wait(lock);
                continue;
            }
            auto earliest = pending_.begin();
            SteadyClock::time_point due = epoch_ + earliest->first.first;
            if (SteadyClock::now() < due) {
                changed_.wait_until(lock, due);
                continue;
            }
            std::function<void()> action = std::move(earliest->second);
            pending_.erase(earliest);
            lock.unlock();
            action();
            action = nullptr;
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    ClockKind kind_ = ClockKind::real_clock;
    SteadyClock::time_point epoch_ = SteadyClock::now();
    Micros virtual_now_{0};
    Actions pending_;
    std::uint64_t next_order_ = 0;
    bool stopping_ = false;
    std::recursive_mutex runner_;  // virtual clock: actions run one at a time
    std::thread timer_;            // real clock: started with the first action
};

Clock &clock()
{
    static Clock instance;
    return instance;
}

}  // namespace

Micros now()
{
    return clock().now();
}

void call_at(Micros when, std::function<void()> action)
{
    clock().call_at(when, std::move(action));
}

namespace clock_control {

void reset(ClockKind kind)
{
    clock().reset(kind);
}

ClockKind kind()
{
    return clock().kind();
}

bool action_due()
{
    return clock().action_due();
}

std::optional<Micros> next_action_time()
{
    return clock().next_action_time();
}

void move_to(Micros when)
{
    clock().move_to(when);
}

void run_due_actions()
{
    clock().run_due_actions();
}

void sleep_for(Micros duration)
{
    clock().sleep_for(duration);
}

}  // namespace clock_control
}  // namespace w32layer

void WINAPI Sleep(DWORD dwMilliseconds)
{
    w32layer::clock_control::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}
