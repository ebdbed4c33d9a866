/*
 * Turns two environment variables into a Settings value or a one-line error for the user.
 * read_settings fetches both values and the built-in kinds and hands them to parse_settings, which
 * reads nothing from the environment itself and so works on whatever values and kinds it is given.
 * Errors about the bus go through bus_error, which quotes the setting in use and lists the
 * accepted forms, built from the same kinds.
 */
#include "settings.h"

#include <algorithm>
#include <cstdlib>

namespace lorvex {

namespace {

// "sim, slcan:ARGUMENT, test (unset or empty: sim)"
std::string accepted_buses(const std::vector<BackEndKind> &kinds)
{
    std::vector<std::string> forms;
    for (const BackEndKind &kind : kinds)
        forms.push_back(kind.takes_argument ? kind.name + ":ARGUMENT" : kind.name);
    // Sorting makes the message independent of the order in which the kinds are given.
    std::sort(forms.begin(), forms.end());
    std::string text;
    for (const std::string &form : forms)
        text += (text.empty() ? "" : ", ") + form;
    return text + " (unset or empty: " + default_back_end + ")";
}

std::string bus_error(std::string_view value, std::string_view problem, const std::vector<BackEndKind> &kinds)
{
    return std::string("lorvex: ") + bus_variable + "=\"" + std::string(value) + "\" " + std::string(problem) +
           "; accepted: " + accepted_buses(kinds);
}

std::optional<std::string_view> from_environment(const char *variable)
{
    const char *value = std::getenv(variable);
    if (!value)
        return std::nullopt;
    return std::string_view(value);
}

}  // namespace

std::variant<Settings, std::string> parse_settings(std::optional<std::string_view> bus,
                                                   std::optional<std::string_view> trace,
                                                   const std::vector<BackEndKind> &kinds)
{
    Settings settings;
    std::string_view setting = bus && !bus->empty() ? *bus : std::string_view(default_back_end);
    // Only the first colon splits, so the argument may hold more of them: "slcan:tcp:host:1" gives
    // the name "slcan" and the argument "tcp:host:1". Without a colon, the name is the whole
    // setting.
    std::size_t colon = setting.find(':');
    std::string_view name = setting.substr(0, colon);
    const BackEndKind *kind = find_back_end(kinds, name);
    if (!kind)
        return bus_error(setting, "names no bus this library has", kinds);
    if (colon != std::string_view::npos) {
        settings.argument = setting.substr(colon + 1);
        // Tested once a colon is found, whatever follows it, so "sim:" is refused too.
        if (!kind->takes_argument)
            return bus_error(setting, "gives an argument to a bus that takes none", kinds);
    }
    if (kind->takes_argument && settings.argument.empty())
        return bus_error(setting, "lacks the bus's argument", kinds);
    settings.back_end = kind->name;
    if (trace)
        settings.trace_file = *trace;
    return settings;
}

std::string trace_error(std::string_view file, std::string_view reason)
{
    return std::string("lorvex: ") + trace_variable + "=\"" + std::string(file) + "\" cannot be written (" +
           std::string(reason) + "); accepted: a file to append the trace to, a pcap capture when its name ends in .pcap, else a candump log (unset or empty: no trace)";
}

std::variant<Settings, std::string> read_settings()
{
    return parse_settings(from_environment(bus_variable), from_environment(trace_variable), back_end_kinds());
}

}  // namespace lorvex
