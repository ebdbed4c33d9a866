// An slcan adapter played by a test, on a pty or a TCP port of 127.0.0.1: it answers the
// program's commands on a thread of its own, keeps the frames the program sends, sends the
// program frames or any bytes, and can go away in the middle of a run.
#pragma once

#include "frame.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace program_tests {

class FakeAdapter {
public:
    enum class Line { pty, tcp };
    struct Behaviour {
        bool answers = true;        // CR to each command; a silent adapter answers nothing
        bool acknowledges = true;   // z/Z after each frame sent; some adapters never do
        const char *refuses = "";   // a command answered with BELL, e.g. "S6" or "O"
    };

    explicit FakeAdapter(Line line, Behaviour behaviour);
    explicit FakeAdapter(Line line) : FakeAdapter(line, Behaviour{}) {}
    ~FakeAdapter();
    FakeAdapter(const FakeAdapter &) = delete;
    FakeAdapter &operator=(const FakeAdapter &) = delete;

    // The LORVEX_BUS setting that reaches it.
    const std::string &bus() const { return bus_; }

    // The commands other than frames that it took, in order ("C", "S6", "O" ...).
    std::vector<std::string> commands() const;
    // The frames the program sent, once `count` are there or `limit` has passed.
    std::vector<lorvex::Frame> frames(std::size_t count, std::chrono::milliseconds limit);
    // Waits until `count` commands have come, at most `limit`.
    bool wait_for_commands(std::size_t count, std::chrono::milliseconds limit);

    // Bytes to the program; false when no program is connected.
    bool send_bytes(const std::string &bytes);
    bool send(const lorvex::Frame &frame);

    // The adapter goes away: the pty's master side is closed (the program reads EIO), the TCP
    // connection is reset.
    void vanish();
    // Whether the program has let go of the line (closed its side) within `limit`.
    bool released_within(std::chrono::milliseconds limit);

private:
    void run();
    void take(const char *bytes, std::size_t count);
    void go_away();

    // What the test asks of the adapter's thread through `stop_`.
    static constexpr char stop_request = 's';
    static constexpr char vanish_request = 'v';

    const Line line_;
    const Behaviour behaviour_;
    std::string bus_;
    int listener_ = -1;     // pty master, or the TCP listener
    int connection_ = -1;   // the pty master again, or the accepted connection
    int stop_[2] = {-1, -1};

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string line_so_far_;
    std::vector<std::string> commands_;
    std::vector<lorvex::Frame> frames_;
    bool heard_ = false;      // the program has written to the line
    bool released_ = false;   // ... and closed its side since
    bool vanished_ = false;
    std::thread thread_;
};

}  // namespace program_tests
