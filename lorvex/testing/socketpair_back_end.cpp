// LORVEX_BUS=socketpair:FD: the socketcan back end on a descriptor the test made, one end of
// a socketpair that keeps the 16-byte frame records apart (SOCK_SEQPACKET or SOCK_DGRAM),
// standing in for a raw CAN socket where the system has none. The back end takes the
// descriptor over: a second load needs a new one.
#include "../src/back_end_registry.h"
#include "../src/socketcan_back_end.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <unistd.h>

namespace lorvex {

namespace {

std::variant<UniqueFd, std::string> take_descriptor(const std::string &number)
{
    int fd = -1;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), fd);
    if (error != std::errc() || end != number.data() + number.size() || fd < 0)
        return "not a descriptor number";
    if (::fcntl(fd, F_GETFD) < 0)
        return "no such descriptor (" + error_text(errno) + ")";
    return UniqueFd(fd);
}

const BackEndRegistration registration{{"socketpair", true, [](BackEndContext context) {
                                            return make_socketcan_back_end(std::move(context), take_descriptor);
                                        }}};

}  // namespace

}  // namespace lorvex
