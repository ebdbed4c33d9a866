// One client's adapter, as the slcan commands it takes over its connection see it:
//
//   C  O  S0..S8  s..  Z0/Z1  M..  m..   answered with CR (O and C open and close the channel)
//   V  N  F                               the version, serial number and status flags
//   t.. T.. r.. R..                       a frame to send: z or Z when the channel is open,
//                                         BELL when it is closed
//   anything else                         BELL
//
// Frames on the bus reach the client only while its channel is open.
#pragma once

#include "frame.h"

#include <string>
#include <string_view>
#include <vector>

namespace canbus_sim {

class AdapterChannel {
public:
    struct Taken {
        std::string answers;                 // to write back to the client
        std::vector<lorvex::Frame> to_bus;   // frames it sent, in order
    };

    // The client's bytes: commands are carried out as their CR comes; a partial command waits.
    Taken take(std::string_view bytes);

    // The line that shows `frame` to the client, or nothing while its channel is closed.
    std::string show(const lorvex::Frame &frame) const;

    bool open() const { return open_; }

private:
    void command(std::string_view line, Taken &taken);

    std::string line_;
    bool overlong_ = false;
    bool open_ = false;
};

}  // namespace canbus_sim
