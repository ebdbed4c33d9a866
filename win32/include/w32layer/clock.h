// The layer's clock. Sleep and everything that happens "on the wire" run on it: the real
// steady clock for people, or a virtual clock that tests move forward, so that a simulated
// bus costs no real time in tests and behaves the same on every run.
#pragma once

#include <chrono>
#include <functional>

namespace w32layer {

using Micros = std::chrono::microseconds;

// Which clock runs: the real steady clock (the default), or the virtual clock of tests.
enum class ClockKind { virtual_clock, real_clock };

// Time since the clock started.
Micros now();

// Runs `action` once the clock has reached `when` (at once if it already has).
// Actions run outside every layer lock, one at a time, in order of their time (ties in the
// order they were asked for). On the real clock they run on a timer thread; on the virtual
// clock on whichever thread moves the clock forward (Sleep on the program's thread, or the
// test). An action may post messages and may ask for further actions.
void call_at(Micros when, std::function<void()> action);

}  // namespace w32layer
