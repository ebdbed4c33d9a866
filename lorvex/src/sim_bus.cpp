/*
 * Passes frames between the program and the module as timed callbacks on the clock. transmit
 * reserves the wire and schedules reach_module for the frame's last bit; a reply reserves the wire
 * again and is scheduled for reach_program. The mutex guards the module, the time the wire comes
 * free and the listening flag, and is released before call_at and deliver_ are called.
 */
#include "sim_bus.h"

#include <algorithm>

namespace lorvex {

SimBus::SimBus(BusClock clock, FrameSink deliver, int bitrate)
    : clock_(std::move(clock)), deliver_(std::move(deliver)), bitrate_(bitrate), module_(clock_.now()),
      wire_free_at_(clock_.now())
{
}

void SimBus::set_listening(bool listening)
{
    std::lock_guard lock(mutex_);
    listening_ = listening;
}

modules::SimulatedModule SimBus::module() const
{
    std::lock_guard lock(mutex_);
    return module_;
}

// When the last bit of `frame`, ready at `ready`, will be on the wire. Called with the lock.
std::chrono::microseconds SimBus::take_wire(const Frame &frame, std::chrono::microseconds ready)
{
    // If the wire comes free at 500 and a frame taking 200 is ready at 400, it ends at 700; ready
    // at 900, it ends at 1100.
    wire_free_at_ = std::max(ready, wire_free_at_) + modules::wire_time(frame, bitrate_);
    return wire_free_at_;
}

void SimBus::transmit(const Frame &frame)
{
    std::unique_lock lock(mutex_);
    std::chrono::microseconds arrives = take_wire(frame, clock_.now());
    lock.unlock();
    clock_.call_at(arrives, [bus = weak_from_this(), frame, arrives] {
        if (std::shared_ptr<SimBus> alive = bus.lock())
            alive->reach_module(frame, arrives);
    });
}

void SimBus::reach_module(const Frame &frame, std::chrono::microseconds at)
{
    std::unique_lock lock(mutex_);
    std::optional<Frame> reply = module_.receive(frame, at);
    if (!reply)
        return;
    std::chrono::microseconds arrives = take_wire(*reply, at);
    lock.unlock();
    clock_.call_at(arrives, [bus = weak_from_this(), reply = *reply] {
        if (std::shared_ptr<SimBus> alive = bus.lock())
            alive->reach_program(reply);
    });
}

void SimBus::reach_program(const Frame &frame)
{
    std::unique_lock lock(mutex_);
    // The flag counts as it stands when the reply arrives, not when the request was sent.
    bool listening = listening_;
    lock.unlock();
    if (listening)
        deliver_(frame);
}

}  // namespace lorvex
