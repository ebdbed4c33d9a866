/*
 * Wraps the layer's time and its scheduling in a BusClock whose two functions hold no state.
 */
#include "bus_clock.h"

#include <w32layer/clock.h>

namespace lorvex {

BusClock layer_clock()
{
    return {[] { return w32layer::now(); },
            [](std::chrono::microseconds when, std::function<void()> action) {
                w32layer::call_at(when, std::move(action));
            }};
}

}  // namespace lorvex
