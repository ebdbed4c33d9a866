/*
 * Parses the text after "slcan:" into a device path or a TCP host and port, plus the bitrate
 * digit, or returns a message from problem that quotes the argument. The bitrate is cut off the
 * end first, so that what is left can be read as either kind of address. Nothing is opened or
 * looked up here.
 */
#include "slcan_setting.h"

#include <array>

namespace lorvex::slcan {

namespace {

struct Bitrate {
    std::string_view short_form;
    std::string_view bits;
};

// In the order of the adapters' S0 to S8.
constexpr std::array<Bitrate, 9> bitrates{{{"10k", "10000"}, {"20k", "20000"}, {"50k", "50000"},
                                           {"100k", "100000"}, {"125k", "125000"}, {"250k", "250000"},
                                           {"500k", "500000"}, {"800k", "800000"}, {"1M", "1000000"}}};

const char accepted[] = "; accepted: slcan:DEVICE or slcan:tcp:HOST:PORT, optionally followed by @BITRATE, "
                        "one of 10k 20k 50k 100k 125k 250k 500k 800k 1M (or in bit/s)";

std::string problem(std::string_view argument, std::string_view what)
{
    return "lorvex: LORVEX_BUS=\"slcan:" + std::string(argument) + "\" " + std::string(what) + accepted;
}

bool is_port(std::string_view text)
{
    // At most five digits keep the value within 99999, so the sum below cannot overflow.
    if (text.empty() || text.size() > 5)
        return false;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value >= 1 && value <= 65535;
}

}  // namespace

std::variant<Setting, std::string> parse_setting(std::string_view argument)
{
    Setting setting;
    std::string_view where = argument;
    // The last @ counts, so a device path may contain one itself if a bitrate follows.
    std::size_t at = argument.rfind('@');
    if (at != std::string_view::npos) {
        std::string_view rate = argument.substr(at + 1);
        where = argument.substr(0, at);
        // The table index is the digit of the S command: "125k" and "125000" both stop at 4 and
        // give '4'. An index of 9 means no match.
        std::size_t code = 0;
        while (code < bitrates.size() && rate != bitrates[code].short_form && rate != bitrates[code].bits)
            code++;
        if (code == bitrates.size())
            return problem(argument, "gives a bitrate that slcan adapters do not have");
        setting.bitrate_code = static_cast<char>('0' + code);
    }
    if (where.empty())
        return problem(argument, "names no device");

    constexpr std::string_view tcp = "tcp:";
    if (where.substr(0, tcp.size()) != tcp) {
        setting.device = where;
        return setting;
    }
    std::string_view address = where.substr(tcp.size());
    // The last colon splits off the port, so a host may have colons: "::1:3333" gives "::1" and
    // "3333". An empty host is refused, since over_tcp() tells the two kinds apart by it.
    std::size_t colon = address.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || !is_port(address.substr(colon + 1)))
        return problem(argument, "needs tcp:HOST:PORT with a port from 1 to 65535");
    setting.host = address.substr(0, colon);
    setting.port = address.substr(colon + 1);
    return setting;
}

}  // namespace lorvex::slcan
