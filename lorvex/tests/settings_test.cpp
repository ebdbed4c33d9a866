// LORVEX_BUS and LORVEX_TRACE: what is accepted, and the one message for what is not.
#include "settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using lorvex::BackEndKind;
using lorvex::Settings;

// Each kind has a name, whether it takes an argument, and an empty factory, which is enough here
// because parsing makes no back end.
const std::vector<BackEndKind> KINDS = {{"sim", false, {}}, {"test", false, {}}};
const std::vector<BackEndKind> WITH_PORT = {{"sim", false, {}}, {"serial", true, {}}};

// Gives the error text, or a fixed word when the settings are accepted, so a value that passes by
// mistake shows up as a plain mismatch in the comparison.
std::string message_for(std::optional<std::string_view> bus, std::optional<std::string_view> trace,
                        const std::vector<BackEndKind> &kinds = KINDS)
{
    auto result = lorvex::parse_settings(bus, trace, kinds);
    const std::string *message = std::get_if<std::string>(&result);
    return message ? *message : "(accepted)";
}

TEST(Settings, AcceptsTheBuiltInBuses)
{
    struct Case {
        std::optional<std::string_view> bus;
        std::optional<std::string_view> trace;
        const std::vector<BackEndKind> &kinds;
        Settings settings;
    };
    // Unset and empty mean the same: the sim bus, and no trace. The argument starts after the
    // first colon and keeps any later ones, so the tcp case yields the bus serial and an argument
    // that still has two colons in it.
    const Case cases[] = {
        {std::nullopt, std::nullopt, KINDS, {"sim", "", ""}},
        {"", std::nullopt, KINDS, {"sim", "", ""}},
        {"sim", std::nullopt, KINDS, {"sim", "", ""}},
        {"test", std::nullopt, KINDS, {"test", "", ""}},
        {"test", "", KINDS, {"test", "", ""}},
        {std::nullopt, "/tmp/bus.log", KINDS, {"sim", "", "/tmp/bus.log"}},
        {"serial:/dev/ttyACM0", std::nullopt, WITH_PORT, {"serial", "/dev/ttyACM0", ""}},
        {"serial:tcp:127.0.0.1:3333", std::nullopt, WITH_PORT, {"serial", "tcp:127.0.0.1:3333", ""}},
    };
    for (const Case &c : cases) {
        auto result = lorvex::parse_settings(c.bus, c.trace, c.kinds);
        const Settings *settings = std::get_if<Settings>(&result);
        // std::get would throw on an accepted result, but the text streamed after an ASSERT is
        // evaluated only when it fails, and then the result holds the message.
        ASSERT_TRUE(settings) << c.bus.value_or("(unset)") << ": " << std::get<std::string>(result);
        EXPECT_EQ(*settings, c.settings) << c.bus.value_or("(unset)");
    }
}

TEST(Settings, NamesTheVariableItsValueAndWhatIsAcceptedInOneLine)
{
    struct Case {
        std::string_view bus;
        const std::vector<BackEndKind> &kinds;
        const char *message;
    };
    // Names must match exactly, so capitals or a leading space are refused. A bare colon counts as
    // an argument for sim, which takes none, but as a missing one for serial, which needs text
    // after it. The accepted names come in alphabetical order: serial stands before sim, though
    // WITH_PORT lists them the other way round.
    const Case cases[] = {
        {"slcan:/dev/ttyACM0", KINDS,
         "lorvex: LORVEX_BUS=\"slcan:/dev/ttyACM0\" names no bus this library has; "
         "accepted: sim, test (unset or empty: sim)"},
        {"socketcan:can0", KINDS,
         "lorvex: LORVEX_BUS=\"socketcan:can0\" names no bus this library has; "
         "accepted: sim, test (unset or empty: sim)"},
        {"SIM", KINDS,
         "lorvex: LORVEX_BUS=\"SIM\" names no bus this library has; accepted: sim, test (unset or empty: sim)"},
        {" sim", KINDS,
         "lorvex: LORVEX_BUS=\" sim\" names no bus this library has; accepted: sim, test (unset or empty: sim)"},
        {"sim:fast", KINDS,
         "lorvex: LORVEX_BUS=\"sim:fast\" gives an argument to a bus that takes none; "
         "accepted: sim, test (unset or empty: sim)"},
        {"sim:", KINDS,
         "lorvex: LORVEX_BUS=\"sim:\" gives an argument to a bus that takes none; "
         "accepted: sim, test (unset or empty: sim)"},
        {"serial", WITH_PORT,
         "lorvex: LORVEX_BUS=\"serial\" lacks the bus's argument; "
         "accepted: serial:ARGUMENT, sim (unset or empty: sim)"},
        {"serial:", WITH_PORT,
         "lorvex: LORVEX_BUS=\"serial:\" lacks the bus's argument; "
         "accepted: serial:ARGUMENT, sim (unset or empty: sim)"},
    };
    for (const Case &c : cases) {
        std::string message = message_for(c.bus, std::nullopt, c.kinds);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
}

// The same name is accepted with KINDS above, so the list handed to the parser decides.
TEST(Settings, OnlyBuiltInBusesAreAccepted)
{
    // The library without its test variant has no test bus.
    EXPECT_EQ(message_for("test", std::nullopt, {{"sim", false, {}}}),
              "lorvex: LORVEX_BUS=\"test\" names no bus this library has; accepted: sim (unset or empty: sim)");
}

TEST(Settings, ATraceFileThatCannotBeWrittenIsNamedWithTheReason)
{
    // Path and reason are both passed in, so the wording can be checked without a file that really
    // fails to open.
    EXPECT_EQ(lorvex::trace_error("/nowhere/bus.log", "No such file or directory"),
              "lorvex: LORVEX_TRACE=\"/nowhere/bus.log\" cannot be written (No such file or directory); "
              "accepted: a file to append the trace to, a pcap capture when its name ends in .pcap, "
              "else a candump log (unset or empty: no trace)");
}

TEST(Settings, ReadsTheEnvironment)
{
    setenv("LORVEX_BUS", "test", 1);
    setenv("LORVEX_TRACE", "/tmp/x.log", 1);
    auto result = lorvex::read_settings();
    // Unset before the first assertion, since a failing one leaves the test and would let these
    // values through to later tests. The second read below also depends on it to see the defaults.
    unsetenv("LORVEX_BUS");
    unsetenv("LORVEX_TRACE");
    ASSERT_TRUE(std::holds_alternative<Settings>(result)) << std::get<std::string>(result);
    EXPECT_EQ(std::get<Settings>(result), (Settings{"test", "", "/tmp/x.log"}));

    auto defaults = lorvex::read_settings();
    ASSERT_TRUE(std::holds_alternative<Settings>(defaults));
    EXPECT_EQ(std::get<Settings>(defaults), (Settings{"sim", "", ""}));
}

}  // namespace
