/*
 * Plays an SLCAN adapter for a program under test, over a pseudo-terminal or a loopback TCP port.
 * A thread in run() reads the program's bytes and passes them to take(), which splits them at
 * carriage returns, records frames and commands, and sends the replies chosen by behaviour_. The
 * test's thread waits on changed_ for those records and sends its own bytes through send_bytes().
 * mutex_ guards the shared state, and single bytes in the stop_ pipe tell the thread to vanish or
 * to end.
 */
#include "fake_adapter.h"

#include "slcan_codec.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace program_tests {

namespace {

using Clock = std::chrono::steady_clock;

void write_everything(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        // A pty is no socket, so send() refuses it and write() takes over.
        if (written < 0 && errno == ENOTSOCK)
            written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd room{fd, POLLOUT, 0};
            ::poll(&room, 1, 100);
            continue;
        }
        // Other errors drop the rest silently, so true from send_bytes() means there was a
        // connection, not that the bytes arrived.
        if (written <= 0)
            return;
        done += static_cast<std::size_t>(written);
    }
}

}  // namespace

FakeAdapter::FakeAdapter(Line line, Behaviour behaviour) : line_(line), behaviour_(behaviour)
{
    if (::pipe(stop_) != 0)
        throw std::runtime_error("pipe");
    if (line == Line::pty) {
        listener_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (listener_ < 0 || ::grantpt(listener_) != 0 || ::unlockpt(listener_) != 0)
            throw std::runtime_error("no pty");
        // The pty master is both listener and connection, which is why the destructor compares the
        // two before closing.
        connection_ = listener_;
        bus_ = std::string("slcan:") + ::ptsname(listener_);
    } else {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // The port stays zero, so the system picks one and getsockname() reads it back for bus_.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            throw std::runtime_error("cannot listen");
        bus_ = "slcan:tcp:127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
    thread_ = std::thread([this] { run(); });
}

FakeAdapter::~FakeAdapter()
{
    [[maybe_unused]] ssize_t ignored = ::write(stop_[1], &stop_request, 1);
    thread_.join();
    if (connection_ >= 0 && connection_ != listener_)
        ::close(connection_);
    if (listener_ >= 0)
        ::close(listener_);
    ::close(stop_[0]);
    ::close(stop_[1]);
}

void FakeAdapter::run()
{
    char buffer[65536];
    for (;;) {
        int watched_fd;
        {
            std::lock_guard lock(mutex_);
            // On TCP one program is served at a time: the listener is watched only while there is
            // no connection.
            watched_fd = line_ == Line::tcp && connection_ < 0 ? listener_ : connection_;
        }
        pollfd watched[2] = {{stop_[0], POLLIN, 0}, {watched_fd, POLLIN, 0}};
        ::poll(watched, watched_fd < 0 ? 1 : 2, 20);
        if (watched[0].revents) {
            char asked = 0;
            // One byte is taken per turn, so a stop request written after a vanish request stays
            // in the pipe for the next turn.
            if (::read(stop_[0], &asked, 1) == 1 && asked == vanish_request) {
                go_away();
                continue;
            }
            return;
        }
        if (watched_fd < 0 || !watched[1].revents)
            continue;
        if (line_ == Line::tcp && watched_fd == listener_) {
            int accepted = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            std::lock_guard lock(mutex_);
            connection_ = accepted;
            continue;
        }
        ssize_t count = ::read(watched_fd, buffer, sizeof buffer);
        if (count > 0) {
            take(buffer, static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EAGAIN)
            continue;
        // The program closed its side (a pty master then reads EIO until the side is reopened).
        {
            std::lock_guard lock(mutex_);
            // Closing before any byte was heard is not a release; later bytes clear released_ in
            // take().
            if (heard_ && !released_) {
                released_ = true;
                changed_.notify_all();
            }
            if (line_ == Line::tcp) {
                ::close(connection_);
                connection_ = -1;
            }
        }
        // poll() keeps reporting the closed pty at once, so the pause keeps the loop from
        // spinning.
        if (line_ == Line::pty)
            ::usleep(5000);
    }
}

void FakeAdapter::take(const char *bytes, std::size_t count)
{
    std::string answers;
    {
        std::lock_guard lock(mutex_);
        heard_ = true;
        released_ = false;
        for (std::size_t i = 0; i < count; i++) {
            char c = bytes[i];
            // An unfinished line waits in line_so_far_ for the next read: "S6\rO" followed by "\r"
            // records the commands S6 and O, the second only on the second call.
            if (c != '\r') {
                line_so_far_ += c;
                continue;
            }
            if (std::optional<lorvex::Frame> frame = lorvex::slcan::decode(line_so_far_)) {
                frames_.push_back(*frame);
                if (behaviour_.acknowledges)
                    answers += frame->extended ? "Z\r" : "z\r";
            } else {
                commands_.push_back(line_so_far_);
                if (behaviour_.answers)
                    answers += line_so_far_ == behaviour_.refuses ? '\a' : '\r';
            }
            line_so_far_.clear();
        }
        changed_.notify_all();
    }
    // send_bytes() locks mutex_ itself, so the answers wait until the block above has released it.
    if (!answers.empty())
        send_bytes(answers);
}

std::vector<std::string> FakeAdapter::commands() const
{
    std::lock_guard lock(mutex_);
    return commands_;
}

bool FakeAdapter::wait_for_commands(std::size_t count, std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return commands_.size() >= count; });
}

std::vector<lorvex::Frame> FakeAdapter::frames(std::size_t count, std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    // On timeout the frames that did arrive are returned, possibly none; taking them empties the
    // list, so the next call counts only newer ones.
    changed_.wait_for(lock, limit, [&] { return frames_.size() >= count; });
    std::vector<lorvex::Frame> taken = std::move(frames_);
    frames_.clear();
    return taken;
}

bool FakeAdapter::send_bytes(const std::string &bytes)
{
    int fd;
    {
        std::lock_guard lock(mutex_);
        fd = vanished_ ? -1 : connection_;
    }
    if (fd < 0)
        return false;
    write_everything(fd, bytes);
    return true;
}

bool FakeAdapter::send(const lorvex::Frame &frame)
{
    return send_bytes(lorvex::slcan::encode(frame));
}

// The line is closed by the adapter's own thread, which may be reading it.
void FakeAdapter::vanish()
{
    [[maybe_unused]] ssize_t ignored = ::write(stop_[1], &vanish_request, 1);
    std::unique_lock lock(mutex_);
    // go_away() sets vanished_ before closing but holds mutex_ throughout, so this wait ends only
    // after the line is closed.
    changed_.wait(lock, [&] { return vanished_; });
}

void FakeAdapter::go_away()
{
    std::lock_guard lock(mutex_);
    vanished_ = true;
    changed_.notify_all();
    if (line_ == Line::tcp && connection_ >= 0) {
        // A zero linger time makes close() reset the connection, so the program sees an abrupt
        // loss rather than an orderly end.
        linger reset{1, 0};
        ::setsockopt(connection_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(connection_);
        connection_ = -1;
    } else if (line_ == Line::pty) {
        ::close(listener_);
        // Both are cleared so that the destructor does not close the descriptor again.
        listener_ = connection_ = -1;
    }
}

bool FakeAdapter::released_within(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return released_; });
}

}  // namespace program_tests
