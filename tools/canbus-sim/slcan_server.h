// The simulator's TCP side: each connection is a client's slcan adapter on the virtual bus.
// One thread carries everything, in the order it comes.
#pragma once

#include "adapter_channel.h"
#include "descriptor.h"
#include "virtual_bus.h"

#include <chrono>
#include <map>
#include <ostream>
#include <string>

namespace canbus_sim {

class SlcanServer {
public:
    // Listens on `address`:`port` (port 0: one the system picks); std::runtime_error when it
    // cannot. Each frame carried is shown on `log` unless `quiet`.
    SlcanServer(const std::string &address, const std::string &port, std::ostream &log, bool quiet);

    // The port it listens on.
    int port() const { return port_; }

    // Serves the clients until `stop` (a descriptor) becomes readable.
    void run(int stop);

private:
    struct Client {
        lorvex::UniqueFd socket;
        AdapterChannel channel;
        std::string pending;   // bytes the client has yet to take
        std::string name;      // its address, for the log
    };

    void accept_client();
    void read_from(int number);
    void write_to(int number);
    void drop(int number, const std::string &why);
    void carry(int from, const lorvex::Frame &frame);
    std::chrono::microseconds now() const;

    std::ostream &log_;
    const bool quiet_;
    const std::chrono::steady_clock::time_point start_;
    lorvex::UniqueFd listener_;
    int port_ = 0;
    VirtualBus bus_;
    std::map<int, Client> clients_;
    // Out of descriptors, the listener stays ready: it is left alone until a client leaves.
    bool accepting_ = true;
};

}  // namespace canbus_sim
