// The argument of LORVEX_BUS=slcan:DEVICE[@BITRATE]: a serial device or pty path, or
// tcp:HOST:PORT, and the bus's bitrate (500k when not given).
//
//   slcan:/dev/ttyACM0           slcan:/dev/pts/3@125k        slcan:tcp:127.0.0.1:3333@1M
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace lorvex::slcan {

struct Setting {
    std::string device;      // the path, when not over TCP
    std::string host;        // over TCP
    std::string port;
    char bitrate_code = '6'; // the digit of the adapter's S command: S0 10k ... S6 500k ... S8 1M

    bool over_tcp() const { return !host.empty(); }
    friend bool operator==(const Setting &, const Setting &) = default;
};

// The setting, or what is wrong with it for the user.
std::variant<Setting, std::string> parse_setting(std::string_view argument);

}  // namespace lorvex::slcan
