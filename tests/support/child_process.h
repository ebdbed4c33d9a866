// A program a test starts beside itself (the bus simulator, a tool): its output is read line
// by line with a bound on every wait, and it is stopped by its pid when the test ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace program_tests {

class ChildProcess {
public:
    // Starts `arguments[0]` with the others; its standard output is ours to read, its
    // standard error stays the test's.
    explicit ChildProcess(const std::vector<std::string> &arguments);
    // Stops it (SIGTERM, then SIGKILL after 2 s) if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    pid_t pid() const { return pid_; }

    // The next line of its output, without the newline; nothing when none came within `limit`
    // or the output ended.
    std::optional<std::string> read_line(std::chrono::milliseconds limit);
    // Lines until one contains `text` (that one is returned); nothing when none did in time.
    std::optional<std::string> wait_for_line(const std::string &text, std::chrono::milliseconds limit);

    // Sends `signal` and waits up to `limit` for the end: its exit code, or nothing if it did
    // not end (or was ended by a signal).
    std::optional<int> stop(int signal, std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffered_;
    bool ended_ = false;
};

}  // namespace program_tests
