// The bus of the simulator: the adapters of its clients and the simulated module on one wire.
// A frame a client puts on the bus reaches every other client and the module; the module's
// reply reaches every client. Frames are carried at once, in the order they come, without the
// wire's timing.
#pragma once

#include "frame.h"
#include "simulated_module.h"

#include <chrono>
#include <vector>

namespace canbus_sim {

inline constexpr int module_node = 0;   // the sender of the module's frames; clients are 1, 2 ...

struct Carried {
    int from;              // module_node or a client
    lorvex::Frame frame;
    std::vector<int> to;   // the clients it reaches
};

class VirtualBus {
public:
    // The module powers up at `start`.
    explicit VirtualBus(std::chrono::microseconds start) : module_(start) {}

    // A new client, with its number.
    int join();
    void leave(int client);

    // Carries a frame that `client` sends at `at`: it, then the module's reply, if any.
    std::vector<Carried> carry(int client, const lorvex::Frame &frame, std::chrono::microseconds at);

    const modules::SimulatedModule &module() const { return module_; }

private:
    std::vector<int> clients_except(int client) const;

    modules::SimulatedModule module_;
    std::vector<int> clients_;
    int last_client_ = 0;
};

}  // namespace canbus_sim
