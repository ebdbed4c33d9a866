/*
 * Turns a client's byte stream into slcan answers and frames for the bus. take() gathers
 * characters in line_ until a CR, then command() appends the answer, and possibly a frame, to the
 * same Taken. line_, overlong_ and open_ outlive the call, so a command may arrive in pieces, and
 * open_ decides both whether frames are accepted and whether show() yields anything.
 */
#include "adapter_channel.h"

#include "slcan_codec.h"

namespace canbus_sim {

namespace {

// Room enough for the longest frame line: T, 8 identifier digits, the length and 16 data digits
// make 26.
constexpr std::size_t longest_command = 32;
const char done[] = "\r";
const char refused[] = "\a";

}  // namespace

AdapterChannel::Taken AdapterChannel::take(std::string_view bytes)
{
    Taken taken;
    for (char c : bytes) {
        if (c == '\r') {
            if (overlong_)
                taken.answers += refused;
            else
                command(line_, taken);
            line_.clear();
            overlong_ = false;
        } else if (c == '\n') {
            // A client may end its commands with CR LF.
        } else if (line_.size() < longest_command) {
            line_ += c;
        } else {
            // The excess is dropped but remembered: 40 characters and a CR get one BELL, rather
            // than having their first 32 run as a command.
            overlong_ = true;
        }
    }
    return taken;
}

void AdapterChannel::command(std::string_view line, Taken &taken)
{
    if (line.empty()) {
        taken.answers += done;
        return;
    }
    switch (line[0]) {
    case 'O':
        open_ = true;
        taken.answers += done;
        return;
    case 'C':
        open_ = false;
        taken.answers += done;
        return;
    case 'S':
        // The size is tested first, so a bare "S" does not read line[1]. "S6" passes; "S9" and
        // "S10" are refused.
        taken.answers += line.size() == 2 && line[1] >= '0' && line[1] <= '8' ? done : refused;
        return;
    // Accepted without any effect, so that clients which send them during setup can carry on.
    case 's':
    case 'Z':
    case 'M':
    case 'm':
        taken.answers += done;
        return;
    case 'V':
        taken.answers += "V1013\r";
        return;
    case 'N':
        taken.answers += "NSIM1\r";
        return;
    case 'F':
        taken.answers += "F00\r";
        return;
    case 't':
    case 'T':
    case 'r':
    case 'R': {
        std::optional<lorvex::Frame> frame = lorvex::slcan::decode(line);
        // A malformed frame and a closed channel get the same BELL, and nothing reaches the bus.
        if (!frame || !open_) {
            taken.answers += refused;
            return;
        }
        taken.to_bus.push_back(*frame);
        taken.answers += frame->extended ? "Z\r" : "z\r";
        return;
    }
    }
    taken.answers += refused;
}

std::string AdapterChannel::show(const lorvex::Frame &frame) const
{
    return open_ ? lorvex::slcan::encode(frame) : std::string();
}

}  // namespace canbus_sim
