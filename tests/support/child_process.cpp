/*
 * Runs a program with its standard output redirected into a pipe and turns the pipe's bytes into
 * lines. read_line() gathers bytes in buffered_ and hands out one line at a time; wait_for_line()
 * repeats it under a single deadline and discards the lines that do not match. stop() signals the
 * process and polls for its end, setting ended_ so that the pid is not signalled again once
 * reaped.
 */
#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace program_tests {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &arguments)
{
    int pipe_ends[2];
    // Close-on-exec drops both original ends in the new program and leaves it only the dup2() copy
    // on standard output, so the output ends once the last such copy closes.
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe");
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("cannot fork");
    if (pid_ == 0) {
        ::dup2(pipe_ends[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipe_ends[1]);
    output_ = pipe_ends[0];
}

ChildProcess::~ChildProcess()
{
    // stop() also gives nothing for a process ended by the signal, so ended_ is checked again
    // before SIGKILL.
    if (!ended_ && !stop(SIGTERM, std::chrono::seconds(2)) && !ended_)
        stop(SIGKILL, std::chrono::seconds(2));
    ::close(output_);
}

std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds limit)
{
    Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        if (std::size_t end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd readable{output_, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check rather than failing.
        if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[4096];
        ssize_t count = ::read(output_, buffer, sizeof buffer);
        if (count <= 0)
            return std::nullopt;
        buffered_.append(buffer, static_cast<std::size_t>(count));
    }
}

std::optional<std::string> ChildProcess::wait_for_line(const std::string &text, std::chrono::milliseconds limit)
{
    Clock::time_point deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        // Each read gets only what remains: with a 5 s limit and 2 s spent, the next one waits at
        // most 3 s.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        std::optional<std::string> line = read_line(left);
        if (!line)
            return std::nullopt;
        if (line->find(text) != std::string::npos)
            return line;
    }
    return std::nullopt;
}

std::optional<int> ChildProcess::stop(int signal, std::chrono::milliseconds limit)
{
    if (ended_)
        return std::nullopt;
    ::kill(pid_, signal);
    Clock::time_point deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        int status = 0;
        pid_t ended = ::waitpid(pid_, &status, WNOHANG);
        if (ended == pid_) {
            ended_ = true;
            if (WIFEXITED(status))
                return WEXITSTATUS(status);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

}  // namespace program_tests
