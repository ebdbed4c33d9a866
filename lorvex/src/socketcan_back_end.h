// LORVEX_BUS=socketcan:IFACE: a raw CAN socket on a Linux CAN interface.
//
// Loading the driver looks the interface up by name and binds a raw socket to it; releasing
// it closes the socket. Each read and write is one 16-byte frame record. A write that finds
// the interface's queue full (ENOBUFS, EAGAIN) is tried again with a growing pause, for a
// bounded time.
#pragma once

#include "back_end.h"
#include "descriptor.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace lorvex {

// Where the back end gets its socket: a bound raw CAN socket on the interface of that name,
// non-blocking, or why there is none. Tests put a socketpair end here.
using CanSocketOpener = std::function<std::variant<UniqueFd, std::string>(const std::string &interface)>;

// A raw CAN socket: if_nametoindex, then socket and bind.
std::variant<UniqueFd, std::string> open_can_socket(const std::string &interface);

std::unique_ptr<BackEnd> make_socketcan_back_end(BackEndContext context, CanSocketOpener opener = open_can_socket);

}  // namespace lorvex
