// Opening the line to an slcan adapter: a serial device or pty in raw mode, or a TCP
// connection. Both give a non-blocking descriptor.
#pragma once

#include "descriptor.h"

#include <chrono>
#include <string>
#include <variant>

namespace lorvex {

// The device in raw mode (no echo, no line editing, no translation of CR), or why not.
std::variant<UniqueFd, std::string> open_serial_port(const std::string &path);

// A connection to HOST:PORT, given up after `limit`, or why not.
std::variant<UniqueFd, std::string> connect_tcp(const std::string &host, const std::string &port,
                                                std::chrono::milliseconds limit);

}  // namespace lorvex
