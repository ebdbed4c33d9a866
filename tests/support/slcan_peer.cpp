/*
 * Plays one end of an slcan line over a descriptor, with a deadline on each wait. read_some() is
 * the one place that reads: it appends raw bytes to bytes_ and sets ended_ once the line is
 * finished. From there bytes go one of two ways: command() cuts them into text lines, while
 * answered() and frames() pass them through parse() into answers_ and frames_. Bytes that parse()
 * has taken are out of command()'s reach, so the order in which a test mixes these calls matters.
 */
#include "slcan_peer.h"

#include "serial_port.h"

#include <cerrno>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace program_tests {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because poll() takes a negative timeout as "wait forever". The cast drops
// fractions: 2.7 ms left becomes 2, and 0.4 ms becomes a poll that does not block.
std::chrono::milliseconds left_until(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? left : std::chrono::milliseconds(0);
}

}  // namespace

SlcanPeer::SlcanPeer(lorvex::UniqueFd fd) : fd_(std::move(fd)) {}

SlcanPeer SlcanPeer::connect(int port)
{
    std::variant<lorvex::UniqueFd, std::string> fd =
        lorvex::connect_tcp("127.0.0.1", std::to_string(port), std::chrono::seconds(3));
    if (std::string *why = std::get_if<std::string>(&fd))
        throw std::runtime_error("127.0.0.1:" + std::to_string(port) + " " + *why);
    return SlcanPeer(std::move(std::get<lorvex::UniqueFd>(fd)));
}

bool SlcanPeer::write(std::string_view bytes)
{
    return fd_ && lorvex::write_all(fd_.get(), bytes, std::chrono::seconds(5)) == 0;
}

bool SlcanPeer::read_some(std::chrono::milliseconds limit)
{
    if (ended_ || !fd_)
        return false;
    pollfd readable{fd_.get(), POLLIN, 0};
    // Silence within the limit is not the end of the line, so this returns true and the callers
    // check their own deadline.
    if (::poll(&readable, 1, static_cast<int>(limit.count())) <= 0)
        return true;
    char buffer[65536];
    ssize_t count = ::read(fd_.get(), buffer, sizeof buffer);
    // A TCP close reads as 0; a reset, or EIO from a pty whose other side has closed, comes as an
    // error.
    if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) {
        ended_ = true;
        return false;
    }
    if (count > 0)
        bytes_.append(buffer, static_cast<std::size_t>(count));
    return true;
}

void SlcanPeer::parse()
{
    for (const lorvex::slcan::Received &item : lines_.feed(bytes_)) {
        // Acknowledgements of frames (Answer::sent) are left out of the count, so answered()
        // counts replies to commands alone.
        if (const lorvex::Frame *frame = std::get_if<lorvex::Frame>(&item))
            frames_.push_back(*frame);
        else if (std::get<lorvex::slcan::Answer>(item) != lorvex::slcan::Answer::sent)
            answers_++;
    }
    bytes_.clear();
}

bool SlcanPeer::answered(std::size_t count, std::chrono::milliseconds limit)
{
    Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        parse();
        if (answers_ >= count) {
            // Surplus answers stay for the next call: with 5 counted and 3 asked for, 2 remain.
            answers_ -= count;
            return true;
        }
        if (Clock::now() >= deadline || !read_some(left_until(deadline)))
            return false;
    }
}

std::vector<lorvex::Frame> SlcanPeer::frames(std::size_t count, std::chrono::milliseconds limit)
{
    Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        parse();
        // Each read is followed by another parse(), so bytes that arrive just before the deadline
        // still count.
        if (frames_.size() >= count || Clock::now() >= deadline || !read_some(left_until(deadline)))
            break;
    }
    std::vector<lorvex::Frame> taken = std::move(frames_);
    // A moved-from vector has no specified content; clearing it makes the next call start from
    // nothing.
    frames_.clear();
    return taken;
}

std::optional<std::string> SlcanPeer::command(std::chrono::milliseconds limit)
{
    Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        // Buffered lines are served before any read: "S6\rO\r" gives "S6" now and leaves "O\r" for
        // the next call, even if the line has ended since.
        if (std::size_t end = bytes_.find('\r'); end != std::string::npos) {
            std::string line = bytes_.substr(0, end);
            bytes_.erase(0, end + 1);
            return line;
        }
        if (Clock::now() >= deadline || !read_some(left_until(deadline)))
            return std::nullopt;
    }
}

bool SlcanPeer::closed_within(std::chrono::milliseconds limit)
{
    Clock::time_point deadline = Clock::now() + limit;
    // Incoming bytes are thrown away, since the close shows only after the data ahead of it has
    // been read.
    while (read_some(left_until(deadline)) && Clock::now() < deadline)
        bytes_.clear();
    return ended_;
}

std::vector<std::string> answer_commands(SlcanPeer &adapter, std::size_t count, std::chrono::milliseconds limit)
{
    Clock::time_point deadline = Clock::now() + limit;
    std::vector<std::string> seen;
    // One deadline covers all the commands; on a timeout or a closed line the list is shorter than
    // `count`.
    while (seen.size() < count) {
        std::optional<std::string> command = adapter.command(left_until(deadline));
        if (!command)
            break;
        seen.push_back(*command);
        adapter.write("\r");
    }
    return seen;
}

}  // namespace program_tests
