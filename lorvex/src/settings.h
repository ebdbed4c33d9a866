// The library's settings, from the environment:
//   LORVEX_BUS    the bus back end: unset or empty for "sim", else a built-in back end's name,
//                 followed by ":argument" for a back end that takes one
//   LORVEX_TRACE  a file that every frame sent and received is appended to: a pcap capture
//                 when its name ends in .pcap, else candump log lines; unset or empty for no trace
#pragma once

#include "back_end_registry.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lorvex {

inline constexpr char bus_variable[] = "LORVEX_BUS";
inline constexpr char trace_variable[] = "LORVEX_TRACE";
inline constexpr char default_back_end[] = "sim";

struct Settings {
    std::string back_end;    // the name of one of the kinds given to parse_settings
    std::string argument;    // for a back end that takes one
    std::string trace_file;  // empty: no trace

    friend bool operator==(const Settings &, const Settings &) = default;
};

// The settings, or the one-line message that tells the user which variable is wrong, its
// value, and what is accepted. A variable that is not set is given as nothing.
std::variant<Settings, std::string> parse_settings(std::optional<std::string_view> bus,
                                                   std::optional<std::string_view> trace,
                                                   const std::vector<BackEndKind> &kinds);

// The message for a trace file that cannot be written: `reason` says why.
std::string trace_error(std::string_view file, std::string_view reason);

// parse_settings on the environment and the built-in back ends.
std::variant<Settings, std::string> read_settings();

}  // namespace lorvex
