/*
 * Opens the two kinds of byte stream, a serial device or a TCP connection, and returns an owned
 * non-blocking descriptor, as write_all expects. On failure the result is a phrase without a
 * subject, such as "cannot be opened (...)", for the caller to put after a name.
 */
#include "serial_port.h"

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace lorvex {

std::variant<UniqueFd, std::string> open_serial_port(const std::string &path)
{
    // O_NOCTTY keeps the port from becoming the process's controlling terminal, and O_NONBLOCK
    // keeps open from waiting for a carrier.
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd)
        return "cannot be opened (" + error_text(errno) + ")";
    termios mode{};
    if (::tcgetattr(fd.get(), &mode) != 0)
        return "is not a serial device (" + error_text(errno) + ")";
    ::cfmakeraw(&mode);
    // Ignore the modem control lines and enable the receiver. The line speed stays as the device
    // had it.
    mode.c_cflag |= CLOCAL | CREAD;
    // A read returns at once, with 0 bytes when nothing has arrived, so a reader has to poll
    // first.
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    if (::tcsetattr(fd.get(), TCSANOW, &mode) != 0)
        return "cannot be put in raw mode (" + error_text(errno) + ")";
    ::tcflush(fd.get(), TCIOFLUSH);
    return fd;
}

namespace {

// Returns 0 once connected, else an errno value. `fd` must be non-blocking, or connect itself
// would wait without regard to `limit`.
int connect_within(int fd, const addrinfo &address, std::chrono::milliseconds limit)
{
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0)
        return 0;
    if (errno != EINPROGRESS)
        return errno;
    pollfd connected{fd, POLLOUT, 0};
    int ready;
    while ((ready = ::poll(&connected, 1, static_cast<int>(limit.count()))) < 0 && errno == EINTR) {
    }
    if (ready == 0)
        return ETIMEDOUT;
    // The socket becomes writable when the attempt ends either way; SO_ERROR tells whether it
    // succeeded.
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return errno;
    return error;
}

}  // namespace

std::variant<UniqueFd, std::string> connect_tcp(const std::string &host, const std::string &port,
                                                std::chrono::milliseconds limit)
{
    addrinfo wanted{};
    wanted.ai_family = AF_UNSPEC;
    wanted.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (int error = ::getaddrinfo(host.c_str(), port.c_str(), &wanted, &found); error != 0)
        return "cannot be found (" + std::string(::gai_strerror(error)) + ")";
    std::string why = "has no address";
    // Addresses are tried in turn, each with the full limit: three silent ones at 2 s take 6 s. A
    // failed socket closes at the end of its pass, and `why` keeps the last failure.
    for (addrinfo *address = found; address; address = address->ai_next) {
        UniqueFd fd(::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                             address->ai_protocol));
        if (!fd) {
            why = "cannot be reached (" + error_text(errno) + ")";
            continue;
        }
        if (int error = connect_within(fd.get(), *address, limit); error != 0) {
            why = "does not accept the connection (" + error_text(error) + ")";
            continue;
        }
        // Frames are short lines: send each at once.
        int on = 1;
        ::setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ::freeaddrinfo(found);
        return fd;
    }
    ::freeaddrinfo(found);
    return why;
}

}  // namespace lorvex
