// The far end of an slcan line, played by a test: an adapter (on a pty master or an accepted
// TCP connection) or a client of the bus simulator. It writes raw bytes and reads what comes
// as frames and answers, with a bound on every wait.
#pragma once

#include "descriptor.h"
#include "frame.h"
#include "slcan_codec.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace program_tests {

class SlcanPeer {
public:
    explicit SlcanPeer(lorvex::UniqueFd fd);
    // A client of a TCP listener on 127.0.0.1:`port`; std::runtime_error when it cannot connect.
    static SlcanPeer connect(int port);

    int fd() const { return fd_.get(); }
    // Drops the line (the adapter goes away).
    void hang_up() { fd_.reset(); }

    // Writes everything; false when the line is gone.
    bool write(std::string_view bytes);
    void send(const lorvex::Frame &frame) { write(lorvex::slcan::encode(frame)); }

    // What has come until `count` frames are there, or `limit` has passed.
    std::vector<lorvex::Frame> frames(std::size_t count, std::chrono::milliseconds limit);
    // Whether `count` answers to commands (CR or BELL) came within `limit`; frames that come
    // meanwhile are kept for frames().
    bool answered(std::size_t count, std::chrono::milliseconds limit);
    // The next command line the far side sent (without its CR), e.g. "C", "S6", "O",
    // "t12F20161"; nothing within `limit`.
    std::optional<std::string> command(std::chrono::milliseconds limit);
    // Whether the other side has closed the line within `limit`.
    bool closed_within(std::chrono::milliseconds limit);

private:
    // Reads once, waiting at most `limit`; false when the line ended.
    bool read_some(std::chrono::milliseconds limit);
    // Parses what was read into frames_ and answers_.
    void parse();

    lorvex::UniqueFd fd_;
    std::string bytes_;   // read, not yet taken
    lorvex::slcan::LineReader lines_;
    std::vector<lorvex::Frame> frames_;
    std::size_t answers_ = 0;
    bool ended_ = false;
};

// As an adapter, answers every command of the line's opening and closing (C, Sn, O) with CR
// for as long as `limit`, and returns the commands seen.
std::vector<std::string> answer_commands(SlcanPeer &adapter, std::size_t count, std::chrono::milliseconds limit);

}  // namespace program_tests
