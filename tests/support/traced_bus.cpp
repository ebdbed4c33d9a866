/*
 * Points the environment at a bus and an empty trace, so it must exist before the program that
 * inherits these variables starts.
 */
#include "traced_bus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace program_tests {

TracedBus::TracedBus(const std::string &bus, const std::string &trace_name)
    : trace_(::testing::TempDir() + trace_name)
{
    std::remove(trace_.c_str());
    setenv("LORVEX_BUS", bus.c_str(), 1);
    setenv("LORVEX_TRACE", trace_.c_str(), 1);
}

TracedBus::~TracedBus()
{
    unsetenv("LORVEX_TRACE");
    unsetenv("LORVEX_BUS");
}

std::vector<std::string> TracedBus::frames() const
{
    std::vector<std::string> frames;
    std::ifstream file(trace_);
    // Skips the time and the space after it: in "(12.5) tx 12F#0161" the bracket is at 5, so the
    // text starts at 7.
    for (std::string line; std::getline(file, line);)
        frames.push_back(line.substr(line.find(')') + 2));
    return frames;
}

}  // namespace program_tests
