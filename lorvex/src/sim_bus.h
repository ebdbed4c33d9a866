// The simulated bus: the program's controller and the simulated module on one wire, which
// carries one frame at a time. A frame occupies the wire for its wire time, starting when it
// is ready or when the wire comes free, whichever is later (frames wait in the order they
// became ready). The module takes a frame when its last bit is on the wire and its reply, if
// any, then waits for the wire in turn; the program receives the reply when the reply's last
// bit is on the wire. The program never receives its own frames.
#pragma once

#include "back_end.h"
#include "bus_clock.h"
#include "simulated_module.h"
#include "wire_time.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace lorvex {

class SimBus : public std::enable_shared_from_this<SimBus> {
public:
    // Owned through a shared_ptr: the frames on the wire refer to it weakly, so that a bus
    // that is gone takes no more frames. The module powers up at clock.now().
    SimBus(BusClock clock, FrameSink deliver, int bitrate = modules::default_bitrate);

    // Whether the program's controller is on the bus and takes the frames it receives.
    void set_listening(bool listening);
    // A frame the program sends now.
    void transmit(const Frame &frame);

    // The module as it stands.
    modules::SimulatedModule module() const;

private:
    std::chrono::microseconds take_wire(const Frame &frame, std::chrono::microseconds ready);
    void reach_module(const Frame &frame, std::chrono::microseconds at);
    void reach_program(const Frame &frame);

    const BusClock clock_;
    const FrameSink deliver_;
    const int bitrate_;
    mutable std::mutex mutex_;
    modules::SimulatedModule module_;
    std::chrono::microseconds wire_free_at_;
    bool listening_ = false;
};

}  // namespace lorvex
