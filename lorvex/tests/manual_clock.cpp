/*
 * Keeps a time and a queue of due actions behind the two functions of a bus clock. Those functions
 * hold a plain pointer to this object, so it must outlive them.
 */
#include "manual_clock.h"

lorvex::BusClock ManualClock::bus_clock()
{
    return {[this] { return now_; },
            [this](std::chrono::microseconds when, std::function<void()> action) { call_at(when, std::move(action)); }};
}

void ManualClock::call_at(std::chrono::microseconds when, std::function<void()> action)
{
    if (when <= now_)
        action();
    else
        due_.emplace(when, std::move(action));
}

void ManualClock::advance(std::chrono::microseconds duration)
{
    std::chrono::microseconds until = now_ + duration;
    while (!due_.empty() && due_.begin()->first <= until) {
        auto next = due_.begin();
        now_ = next->first;
        std::function<void()> action = std::move(next->second);
        // Time and queue are settled before the action runs, since it may read the clock or queue
        // another action, which still runs in this call if due by then.
        due_.erase(next);
        action();
    }
    now_ = until;
}
