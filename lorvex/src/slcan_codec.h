// The slcan line protocol of serial-line CAN adapters, as pure functions: the lines a program
// sends and the byte stream an adapter answers with.
//
//   t12F20161\r          standard data frame: id 12F, length 2, data 01 61
//   T1ABCDEF081122334455667788\r   extended data frame: 8-digit id
//   r12F2\r  R1ABCDEF00\r           remote frames: id and length, no data
//   \r  \a               the adapter's answer to a command: done, or refused (BELL)
//   z\r  Z\r             the adapter's acknowledgement of a sent standard/extended frame
//
// A received frame line may end with the adapter's 4-digit timestamp, which is not kept.
#pragma once

#include "frame.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lorvex::slcan {

// The line that sends `frame`, with its CR. A length above 8 is sent as 8.
std::string encode(const Frame &frame);

// The frame a line without its CR describes; nothing when the line is not a well-formed
// frame (another letter, a bad hex digit, an id out of range, a length above 8, too few or
// too many digits).
std::optional<Frame> decode(std::string_view line);

enum class Answer {
    done,       // CR: the command was carried out
    refused,    // BELL: the command was refused
    sent,       // z or Z: a frame went out
};

using Received = std::variant<Frame, Answer>;

// Splits what the adapter sends into frames and answers, keeping a partial line for the
// next read. Lines that are neither are dropped and counted.
class LineReader {
public:
    // The frames and answers that `bytes` complete, in order.
    std::vector<Received> feed(std::string_view bytes);
    std::size_t malformed() const { return malformed_; }

private:
    void end_line(std::vector<Received> &out);

    std::string line_;
    bool overlong_ = false;     // the line outgrew every frame: dropped at its CR
    std::size_t malformed_ = 0;
};

}  // namespace lorvex::slcan
