/*
 * Serves slcan clients over TCP from a single poll() loop, with every socket non-blocking. Bytes
 * read from a client go through its AdapterChannel; the answers join its pending bytes, and its
 * frames go to carry(), which asks the bus who sees what and appends the lines to each receiver's
 * pending bytes. write_to() sends as much of that as the socket takes. Any of these steps may drop
 * a client, so clients are passed by number and looked up again each time.
 */
#include "slcan_server.h"

#include "candump.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace canbus_sim {

namespace {

// A client that lets this much pile up unread is not reading: it is dropped.
constexpr std::size_t pending_limit = 64u << 20;

std::string peer_name(const sockaddr_storage &address)
{
    char host[NI_MAXHOST], service[NI_MAXSERV];
    // Numeric output only: a name lookup here could hold up the one thread that serves everybody.
    if (::getnameinfo(reinterpret_cast<const sockaddr *>(&address), sizeof address, host, sizeof host, service,
                      sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return "?";
    return std::string(host) + ":" + service;
}

}  // namespace

SlcanServer::SlcanServer(const std::string &address, const std::string &port, std::ostream &log, bool quiet)
    : log_(log), quiet_(quiet), start_(std::chrono::steady_clock::now()), bus_(std::chrono::microseconds{0})
{
    addrinfo wanted{};
    wanted.ai_family = AF_UNSPEC;
    wanted.ai_socktype = SOCK_STREAM;
    wanted.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    if (int error = ::getaddrinfo(address.c_str(), port.c_str(), &wanted, &found); error != 0)
        throw std::runtime_error("cannot listen on " + address + ":" + port + " (" + ::gai_strerror(error) + ")");
    std::string why = "no address";
    // Takes the first address that can be bound and listened on; `why` keeps the last failure for
    // the message if none can.
    for (addrinfo *a = found; a && !listener_; a = a->ai_next) {
        lorvex::UniqueFd fd(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        int on = 1;
        if (fd)
            ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (!fd || ::bind(fd.get(), a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd.get(), 16) != 0) {
            why = lorvex::error_text(errno);
            continue;
        }
        listener_ = std::move(fd);
    }
    ::freeaddrinfo(found);
    if (!listener_)
        throw std::runtime_error("cannot listen on " + address + ":" + port + " (" + why + ")");
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    ::getsockname(listener_.get(), reinterpret_cast<sockaddr *>(&bound), &size);
    // Asked back from the socket, because with port 0 the system makes the choice.
    port_ = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6 &>(bound).sin6_port)
                                        : ntohs(reinterpret_cast<sockaddr_in &>(bound).sin_port);
}

std::chrono::microseconds SlcanServer::now() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_);
}

void SlcanServer::run(int stop)
{
    for (;;) {
        // The stop descriptor and the listener hold places 0 and 1, so the client in numbers[i] is
        // at watched[i + 2]. With accepting_ false the listener asks for no events, and a waiting
        // connection does not wake the loop.
        std::vector<pollfd> watched{{stop, POLLIN, 0}, {listener_.get(), short(accepting_ ? POLLIN : 0), 0}};
        std::vector<int> numbers;
        for (auto &[number, client] : clients_) {
            short events = POLLIN;
            // POLLOUT is asked for only with bytes to send; an idle socket is nearly always
            // writable and would make poll() return at once.
            if (!client.pending.empty())
                events |= POLLOUT;
            watched.push_back({client.socket.get(), events, 0});
            numbers.push_back(number);
        }
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            // A signal merely interrupts the wait; if its handler wrote to the stop descriptor,
            // the next round sees it.
            if (errno == EINTR)
                continue;
            throw std::runtime_error("cannot wait for the clients (" + lorvex::error_text(errno) + ")");
        }
        if (watched[0].revents)
            break;
        if (watched[1].revents)
            accept_client();
        // Runs over the copied numbers, not clients_, because handling one client can erase it or
        // others. A client dropped earlier in the round is simply not found.
        for (std::size_t i = 0; i < numbers.size(); i++) {
            short events = watched[i + 2].revents;
            if (events & POLLOUT)
                write_to(numbers[i]);
            // Hang-ups and errors go to the read as well, which finds the reason and drops the
            // client.
            if (events & (POLLIN | POLLHUP | POLLERR))
                read_from(numbers[i]);
        }
    }
    while (!clients_.empty())
        drop(clients_.begin()->first, "the simulator stops");
}

void SlcanServer::accept_client()
{
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    lorvex::UniqueFd socket(
        ::accept4(listener_.get(), reinterpret_cast<sockaddr *>(&address), &size, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!socket) {
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            log_ << "canbus-sim: no room for another client (" << lorvex::error_text(errno)
                 << "); the next one waits until a client leaves" << std::endl;
            // The connection stays in the listener's queue, so without this poll() would report it
            // again immediately. drop() turns accepting back on.
            accepting_ = false;
        }
        return;
    }
    // Sends short lines at once instead of holding them back to be merged into larger packets.
    int on = 1;
    ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    int number = bus_.join();
    Client &client = clients_[number];
    client.socket = std::move(socket);
    client.name = peer_name(address);
    log_ << "canbus-sim: client " << number << " joined from " << client.name << std::endl;
}

void SlcanServer::read_from(int number)
{
    auto found = clients_.find(number);
    if (found == clients_.end())
        return;
    char buffer[8192];
    // One read a round: whatever is left makes poll() report the socket again, so a busy client
    // cannot shut out the others.
    ssize_t count = ::read(found->second.socket.get(), buffer, sizeof buffer);
    if (count == 0)
        return drop(number, "it closed the connection");
    if (count < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            drop(number, lorvex::error_text(errno));
        return;
    }
    AdapterChannel::Taken taken = found->second.channel.take(std::string_view(buffer, static_cast<std::size_t>(count)));
    // Queued before the frames are carried, so the sender gets its "z\r" ahead of the module's
    // reply.
    found->second.pending += taken.answers;
    for (const lorvex::Frame &frame : taken.to_bus)
        carry(number, frame);
    // Looked up afresh by number, since carry() may have dropped this very client; `found` must
    // not be used after it.
    write_to(number);
}

void SlcanServer::carry(int from, const lorvex::Frame &frame)
{
    for (const Carried &carried : bus_.carry(from, frame, now())) {
        if (!quiet_) {
            if (carried.from == module_node)
                log_ << "module    ";
            else
                log_ << "client " << carried.from << "  ";
            log_ << lorvex::candump_frame(carried.frame) << '\n';
        }
        for (int to : carried.to) {
            // An earlier entry of this same call may have dropped the receiver.
            auto client = clients_.find(to);
            if (client == clients_.end())
                continue;
            // A closed channel adds an empty string. Receivers other than the sender are written
            // to in a later round, when their pending bytes make run() ask for POLLOUT.
            client->second.pending += client->second.channel.show(carried.frame);
            // At 22 bytes for a standard frame with 8 data bytes, a client that reads nothing
            // passes the limit after about 3.05 million frames.
            if (client->second.pending.size() > pending_limit)
                drop(to, "it does not read what the bus carries");
        }
    }
    if (!quiet_)
        log_.flush();
}

void SlcanServer::write_to(int number)
{
    auto found = clients_.find(number);
    if (found == clients_.end() || found->second.pending.empty())
        return;
    Client &client = found->second;
    // MSG_NOSIGNAL makes a vanished peer an error to handle here rather than a SIGPIPE. The send
    // may be partial; only the bytes taken are erased.
    ssize_t written = ::send(client.socket.get(), client.pending.data(), client.pending.size(), MSG_NOSIGNAL);
    if (written > 0)
        client.pending.erase(0, static_cast<std::size_t>(written));
    else if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        return drop(number, lorvex::error_text(errno));
    // Checked here too, because answers pile up as well when a client sends commands without
    // reading the replies.
    if (client.pending.size() > pending_limit)
        drop(number, "it does not read what the bus carries");
}

void SlcanServer::drop(int number, const std::string &why)
{
    log_ << "canbus-sim: client " << number << " left (" << why << ")" << std::endl;
    bus_.leave(number);
    // Destroys the socket, the channel and the pending bytes, so a caller must not touch a Client
    // reference or iterator after drop().
    clients_.erase(number);
    // The descriptor just given up may be the one a waiting connection needs.
    accepting_ = true;
}

}  // namespace canbus_sim
