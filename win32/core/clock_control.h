// How the front ends drive the layer's clock: which clock runs, and on the virtual clock,
// when time moves and where the due actions run.
#pragma once

#include <w32layer/clock.h>

#include <optional>

namespace w32layer::clock_control {

// Forgets every pending action and starts `kind` at 0.
void reset(ClockKind kind);
ClockKind kind();

// Virtual clock: whether an action is due now, and when the earliest one is due.
bool action_due();
std::optional<Micros> next_action_time();
// Virtual clock: moves time forward to `when` (never back) without running anything.
void move_to(Micros when);
// Virtual clock: runs the due actions, one at a time, in order, on the calling thread.
void run_due_actions();

// Lets `duration` pass on the calling thread: a real sleep, or on the virtual clock time
// moves forward, running on this thread the actions due on the way, each at its own time.
void sleep_for(Micros duration);

}  // namespace w32layer::clock_control
