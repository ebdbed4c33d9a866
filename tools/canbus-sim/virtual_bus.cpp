/*
 * Keeps the numbers of the joined clients and works out from them who takes each frame. The
 * simulated module is handed every carried frame directly, and its reply, if any, follows the
 * frame in the same result.
 */
#include "virtual_bus.h"

#include <algorithm>

namespace canbus_sim {

int VirtualBus::join()
{
    // Numbers start at 1 and are not reused after a client leaves, so none equals module_node.
    clients_.push_back(++last_client_);
    return last_client_;
}

void VirtualBus::leave(int client)
{
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

std::vector<int> VirtualBus::clients_except(int client) const
{
    std::vector<int> others;
    std::copy_if(clients_.begin(), clients_.end(), std::back_inserter(others), [&](int c) { return c != client; });
    return others;
}

std::vector<Carried> VirtualBus::carry(int client, const lorvex::Frame &frame, std::chrono::microseconds at)
{
    std::vector<Carried> carried{{client, frame, clients_except(client)}};
    if (std::optional<lorvex::Frame> reply = module_.receive(frame, at))
        carried.push_back({module_node, *reply, clients_});
    return carried;
}

}  // namespace canbus_sim
