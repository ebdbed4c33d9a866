// The clock a bus runs on: the layer's clock in the library, a hand-moved one in tests.
#pragma once

#include <chrono>
#include <functional>

namespace lorvex {

struct BusClock {
    std::function<std::chrono::microseconds()> now;
    // Runs the action once the clock has reached the time, outside every lock of the caller.
    std::function<void(std::chrono::microseconds, std::function<void()>)> call_at;
};

// The layer's clock, real or virtual.
BusClock layer_clock();

}  // namespace lorvex
