// What the library asks of a bus back end. The library calls a back end from one thread at a
// time and never while holding its own lock; the back end hands each frame it receives to
// the sink it was made with, from any thread (the library keeps only those that arrive while
// its bus is open). A back end tells the user of trouble that no call returns (an adapter
// gone) once, through the report it was made with.
#pragma once

#include "bus_clock.h"
#include "frame.h"

#include <functional>
#include <optional>
#include <string>

namespace lorvex {

using FrameSink = std::function<void(const Frame &)>;

class BackEnd {
public:
    virtual ~BackEnd() = default;

    // Loading the driver: takes the interface (opens the port or connection, checks that the
    // interface exists). Nothing when it is taken, else why not, for the user.
    virtual std::optional<std::string> claim() = 0;
    // Releasing the driver: gives the interface back. Called once, after a successful claim,
    // with the bus closed.
    virtual void release() = 0;

    // Goes on the bus; false when it cannot.
    virtual bool open() = 0;
    virtual void close() = 0;
    // Puts one frame on the bus; false when it did not go out.
    virtual bool send(const Frame &frame) = 0;
};

// What a back end is made with.
struct BackEndContext {
    std::string argument;   // what follows "name:" in the setting, or empty
    FrameSink deliver;
    BusClock clock;
    std::function<void(const std::string &)> report;   // one line for the user
};

}  // namespace lorvex
