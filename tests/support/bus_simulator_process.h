// The bus simulator started beside a test as the user starts it, on a port the system picks.
#pragma once

#include "child_process.h"

#include <string>

namespace program_tests {

class BusSimulatorProcess {
public:
    // Starts `executable` quiet on port 0 and reads the port it listens on;
    // std::runtime_error when it does not say so within 5 s.
    explicit BusSimulatorProcess(const std::string &executable);

    int port() const { return port_; }
    // The LORVEX_BUS setting that joins it.
    std::string bus() const { return "slcan:tcp:127.0.0.1:" + std::to_string(port_); }

private:
    ChildProcess process_;
    int port_ = 0;
};

}  // namespace program_tests
