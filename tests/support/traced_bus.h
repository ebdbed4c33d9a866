// The bus and a trace for the programs a test starts: LORVEX_BUS and LORVEX_TRACE (a fresh
// file in the test's temporary folder, a candump log unless its name ends in .pcap) while it
// lives, unset after.
#pragma once

#include <string>
#include <vector>

namespace program_tests {

class TracedBus {
public:
    TracedBus(const std::string &bus, const std::string &trace_name);
    ~TracedBus();
    TracedBus(const TracedBus &) = delete;
    TracedBus &operator=(const TracedBus &) = delete;

    const std::string &path() const { return trace_; }
    // The frames of a candump log traced so far, without their times: "tx 12F#0161".
    std::vector<std::string> frames() const;

private:
    std::string trace_;
};

}  // namespace program_tests
