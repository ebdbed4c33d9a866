/*
 * Launches the simulator and takes the system-chosen port from the line it prints.
 */
#include "bus_simulator_process.h"

#include <stdexcept>

namespace program_tests {

BusSimulatorProcess::BusSimulatorProcess(const std::string &executable)
    : process_({executable, "--port", "0", "--quiet"})
{
    const std::string where = "listening on 127.0.0.1:";
    std::optional<std::string> listening = process_.wait_for_line(where, std::chrono::seconds(5));
    if (!listening)
        throw std::runtime_error("the bus simulator does not start");
    port_ = std::stoi(listening->substr(listening->find(where) + where.size()));
}

}  // namespace program_tests
