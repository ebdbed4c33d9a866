// A clock the test moves by hand: actions run in order of their time (ties in the order they
// were asked for), on the test's thread, as the clock passes them.
#pragma once

#include "bus_clock.h"

#include <chrono>
#include <functional>
#include <map>
#include <utility>

class ManualClock {
public:
    lorvex::BusClock bus_clock();
    std::chrono::microseconds now() const { return now_; }
    void advance(std::chrono::microseconds duration);

private:
    void call_at(std::chrono::microseconds when, std::function<void()> action);

    std::chrono::microseconds now_{0};
    std::multimap<std::chrono::microseconds, std::function<void()>> due_;
};
