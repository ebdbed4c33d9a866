/*
 * Runs the simulator's server on a thread of its own and ends it through the stop_ pipe, whose
 * read end run() is given.
 */
#include "bus_simulator_thread.h"

#include <stdexcept>
#include <unistd.h>

namespace program_tests {

BusSimulatorThread::BusSimulatorThread(bool quiet) : server_("127.0.0.1", "0", log_, quiet)
{
    if (::pipe(stop_) != 0)
        throw std::runtime_error("cannot make a pipe");
    thread_ = std::thread([this] { server_.run(stop_[0]); });
}

BusSimulatorThread::~BusSimulatorThread()
{
    stop();
    ::close(stop_[0]);
    ::close(stop_[1]);
}

std::string BusSimulatorThread::stop()
{
    // Once the thread is joined, a further stop(), such as the destructor's, only returns the log
    // again.
    if (thread_.joinable()) {
        [[maybe_unused]] ssize_t ignored = ::write(stop_[1], "x", 1);
        thread_.join();
    }
    return log_.str();
}

}  // namespace program_tests
