/*
 * Owns descriptors, writes to them within a time limit and reads them on a background thread. The
 * reader's thread sleeps in poll on two descriptors, the caller's and the read end of a private
 * pipe. The destructor writes to that pipe to wake the thread, then joins it. The reader does not
 * own the caller's descriptor, which must stay open until the reader is destroyed.
 */
#include "descriptor.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <stdexcept>
#include <unistd.h>

namespace lorvex {

void UniqueFd::reset()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::string error_text(int error)
{
    return std::strerror(error);
}

int write_all(int fd, std::string_view bytes, std::chrono::milliseconds limit)
{
    using Clock = std::chrono::steady_clock;
    // One deadline covers all the waits together, so a wait after a partial write gets only the
    // time that is left.
    Clock::time_point deadline = Clock::now() + limit;
    while (!bytes.empty()) {
        // A connection the other end has reset must fail the write, not raise SIGPIPE.
        ssize_t written = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // send works on sockets only; a serial port fails with ENOTSOCK and is written with write
        // instead.
        if (written < 0 && errno == ENOTSOCK)
            written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return errno;
        // Reached when there was no room. Less than a whole millisecond left truncates to 0 and
        // counts as timed out.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return ETIMEDOUT;
        pollfd room{fd, POLLOUT, 0};
        if (::poll(&room, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
            return errno;
    }
    return 0;
}

DescriptorReader::DescriptorReader(int fd, DataHandler data, GoneHandler gone)
    : data_(std::move(data)), gone_(std::move(gone))
{
    int ends[2];
    if (::pipe(ends) != 0)
        throw std::runtime_error("cannot make a pipe: " + error_text(errno));
    stop_read_ = UniqueFd(ends[0]);
    stop_write_ = UniqueFd(ends[1]);
    // Started last, because run uses the handlers and the pipe at once.
    thread_ = std::thread([this, fd] { run(fd); });
}

// Must not run inside a handler: handlers run on the reader's thread, which would then join
// itself.
DescriptorReader::~DescriptorReader()
{
    char stop = 0;
    while (::write(stop_write_.get(), &stop, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
}

void DescriptorReader::run(int fd)
{
    std::uint8_t buffer[4096];
    for (;;) {
        pollfd watched[2] = {{fd, POLLIN, 0}, {stop_read_.get(), POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            gone_(error_text(errno));
            return;
        }
        // The stop is looked at first, so data that is ready at the same moment is left unread.
        if (watched[1].revents)
            return;
        if (!watched[0].revents)
            continue;
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            data_(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            gone_("the other end closed the connection");
            return;
        } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            gone_(error_text(errno));
            return;
        }
    }
}

}  // namespace lorvex
