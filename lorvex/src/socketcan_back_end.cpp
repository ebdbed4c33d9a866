/*
 * Connects the BackEnd interface to a raw CAN socket of the Linux kernel. claim gets the socket
 * from the opener and sets a reader on it; incoming records go through take and from_record to
 * context_.deliver, while send turns a frame into a record and writes it. A failed write and a
 * failure told by the reader both end in lose_interface, which sets gone_; from then on open and
 * send fail. Both sides use gone_, so it is read and set under mutex_.
 */
#include "socketcan_back_end.h"

#include "back_end_registry.h"

#include <linux/can.h>
#include <linux/can/raw.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

namespace lorvex {

namespace {

using namespace std::chrono_literals;

// Retries of a write that finds the queue full: 1, 2, 4 ... 64 ms, about an eighth of a second.
constexpr int full_queue_retries = 7;

// The kernel keeps the kind of frame in the top bits of can_id, so the id is masked to 29 or 11
// bits before the flags are added. The record starts zeroed, which leaves the data of a remote
// frame and the unused bytes at 0.
can_frame to_record(const Frame &frame)
{
    can_frame record{};
    record.can_id = frame.extended ? (frame.id & CAN_EFF_MASK) | CAN_EFF_FLAG : frame.id & CAN_SFF_MASK;
    if (frame.rtr)
        record.can_id |= CAN_RTR_FLAG;
    record.len = frame.length > CAN_MAX_DLEN ? CAN_MAX_DLEN : frame.length;
    if (!frame.rtr)
        std::memcpy(record.data, frame.data.data(), record.len);
    return record;
}

// The frame of a received record; nothing for an error frame or a record that is not one
// classic frame.
std::optional<Frame> from_record(const std::uint8_t *bytes, std::size_t count)
{
    can_frame record;
    if (count != sizeof record)
        return std::nullopt;
    // The size check above keeps this copy within `bytes`, and copying avoids reading a can_frame
    // through a pointer that may not be aligned for it.
    std::memcpy(&record, bytes, sizeof record);
    // The length must be checked before it serves as the size of the copy below: record.data holds
    // CAN_MAX_DLEN (8) bytes.
    if ((record.can_id & CAN_ERR_FLAG) || record.len > CAN_MAX_DLEN)
        return std::nullopt;
    Frame frame;
    frame.extended = (record.can_id & CAN_EFF_FLAG) != 0;
    frame.rtr = (record.can_id & CAN_RTR_FLAG) != 0;
    frame.id = record.can_id & (frame.extended ? CAN_EFF_MASK : CAN_SFF_MASK);
    frame.length = record.len;
    if (!frame.rtr)
        std::memcpy(frame.data.data(), record.data, record.len);
    return frame;
}

class SocketCanBackEnd final : public BackEnd {
public:
    SocketCanBackEnd(BackEndContext context, CanSocketOpener opener)
        : context_(std::move(context)), opener_(std::move(opener))
    {
    }
    ~SocketCanBackEnd() override { reader_.reset(); }

    std::optional<std::string> claim() override
    {
        std::variant<UniqueFd, std::string> opened = opener_(context_.argument);
        if (const std::string *why = std::get_if<std::string>(&opened))
            return "lorvex: LORVEX_BUS=\"socketcan:" + context_.argument + "\": " + *why;
        socket_ = std::move(std::get<UniqueFd>(opened));
        reader_ = std::make_unique<DescriptorReader>(
            socket_.get(), [this](const std::uint8_t *bytes, std::size_t count) { take(bytes, count); },
            [this](const std::string &reason) { lose_interface(reason); });
        return std::nullopt;
    }
    void release() override
    {
        // The reader goes before the socket, since it works on the socket's descriptor.
        reader_.reset();
        socket_.reset();
    }

    // The socket is bound and has its reader from claim on, so opening the bus only asks whether
    // the interface has been lost.
    bool open() override { return !gone(); }
    void close() override {}

    bool send(const Frame &frame) override
    {
        can_frame record = to_record(frame);
        auto pause = 1ms;
        // gone() is asked again before each attempt, so a loss noticed by the reader ends the
        // retries. mutex_ is not held while writing or sleeping, so the reader can record that
        // loss meanwhile.
        for (int attempt = 0; !gone(); attempt++) {
            ssize_t written = ::write(socket_.get(), &record, sizeof record);
            if (written == static_cast<ssize_t>(sizeof record))
                return true;
            if (written >= 0)
                return false;   // a record cut short: nothing to try again
            // A full queue can drain, so it is worth waiting for; other errors, apart from an
            // interrupted call, count as the loss of the interface.
            bool full = errno == ENOBUFS || errno == EAGAIN || errno == EWOULDBLOCK;
            if (errno == EINTR)
                continue;
            if (!full) {
                lose_interface(error_text(errno));
                return false;
            }
            // If the queue stays full, attempts 0 to 6 each sleep and attempt 7 gives up: eight
            // writes with 127 ms of pauses between them.
            if (attempt == full_queue_retries)
                return false;
            std::this_thread::sleep_for(pause);
            pause *= 2;
        }
        return false;
    }

private:
    bool gone()
    {
        std::lock_guard lock(mutex_);
        return gone_;
    }

    void take(const std::uint8_t *bytes, std::size_t count)
    {
        if (std::optional<Frame> frame = from_record(bytes, count))
            context_.deliver(*frame);
    }

    void lose_interface(const std::string &reason)
    {
        {
            // Test and set happen under one lock, so when send and the reader fail together just
            // one of them reports. The report itself is made after unlocking.
            std::lock_guard lock(mutex_);
            if (gone_)
                return;
            gone_ = true;
        }
        context_.report("lorvex: the CAN interface " + context_.argument + " is gone (" + reason +
                        "); frames sent from now on are dropped");
    }

    const BackEndContext context_;
    const CanSocketOpener opener_;
    UniqueFd socket_;
    std::mutex mutex_;
    bool gone_ = false;
    std::unique_ptr<DescriptorReader> reader_;   // last: stopped before the rest goes
};

const BackEndRegistration registration{
    {"socketcan", true, [](BackEndContext context) { return make_socketcan_back_end(std::move(context)); }}};

}  // namespace

std::variant<UniqueFd, std::string> open_can_socket(const std::string &interface)
{
    unsigned index = ::if_nametoindex(interface.c_str());
    if (index == 0)
        return "there is no network interface of that name (" + error_text(errno) + ")";
    UniqueFd fd(::socket(PF_CAN, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, CAN_RAW));
    if (!fd)
        return "this system has no raw CAN sockets (" + error_text(errno) + ")";
    sockaddr_can address{};
    address.can_family = AF_CAN;
    // Index 0 would bind the socket to all CAN interfaces; the check on if_nametoindex has already
    // ruled it out.
    address.can_ifindex = static_cast<int>(index);
    if (::bind(fd.get(), reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return "the interface is not a CAN interface (" + error_text(errno) + ")";
    return fd;
}

std::unique_ptr<BackEnd> make_socketcan_back_end(BackEndContext context, CanSocketOpener opener)
{
    return std::make_unique<SocketCanBackEnd>(std::move(context), std::move(opener));
}

}  // namespace lorvex
