// The bus simulator's server on a thread of the test's process, on a port the system picks,
// stopped when the test is done with it.
#pragma once

#include "slcan_server.h"

#include <sstream>
#include <string>
#include <thread>

namespace program_tests {

class BusSimulatorThread {
public:
    explicit BusSimulatorThread(bool quiet = false);
    ~BusSimulatorThread();
    BusSimulatorThread(const BusSimulatorThread &) = delete;
    BusSimulatorThread &operator=(const BusSimulatorThread &) = delete;

    int port() const { return server_.port(); }
    // The LORVEX_BUS setting that joins it.
    std::string bus() const { return "slcan:tcp:127.0.0.1:" + std::to_string(port()); }

    // Stops it; what it showed.
    std::string stop();

private:
    std::ostringstream log_;
    canbus_sim::SlcanServer server_;
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace program_tests
