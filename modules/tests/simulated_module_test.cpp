// The module as the programs meet it: the catalogue's messages in, the two replies out,
// everything else ignored.
#include "simulated_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using modules::SimulatedModule;

// The length is the number of bytes listed, so a case gets a wrong length just by listing more or
// fewer. std::copy checks no bounds: the list must fit in the frame's data.
lorvex::Frame frame(std::uint32_t id, std::initializer_list<std::uint8_t> data)
{
    lorvex::Frame f;
    f.id = id;
    f.length = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), f.data.begin());
    return f;
}

// "1AF#3303000000000000", as candump writes frames.
std::string text(const std::optional<lorvex::Frame> &f)
{
    // A missing reply gets a text of its own, so silence is expected with the same comparison as a
    // frame.
    if (!f)
        return "(no reply)";
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, f->extended ? "%08X#" : "%03X#", unsigned(f->id));
    // n marks the end of the text so far, so each byte overwrites the null before it. Eight data
    // bytes on an extended frame need 8 + 1 + 16 characters and a null, 26 of the 64.
    for (int i = 0; i < f->length; i++)
        n += std::snprintf(buffer + n, sizeof buffer - n, "%02X", f->data[i]);
    return buffer;
}

// Written as numbers, not with the header's constants, so the expected traffic does not move when
// a constant does.
const lorvex::Frame INPUT_READ = frame(0x11F, {0x01, 0x61});
const lorvex::Frame ACQUISITION = frame(0x12F, {0x01, 0x61});

TEST(SimulatedModule, AnswersEachRequestFromItsInputs)
{
    struct Case {
        const char *name;
        std::vector<lorvex::Frame> before;   // taken at 1 s, before the request at 2 s
        lorvex::Frame request;
        const char *reply;
    };
    // Words travel low byte first: 01 02 is 0x0201 and comes back unchanged, while FF FF and 00 10
    // (0x1000) both come back as FF 0F. Word 0 never exceeds 0x0800 here, so the heater stays off
    // and channel 0 keeps reading 0x0333, sent as 33 03.
    const Case cases[] = {
        {"inputs at power-up", {}, INPUT_READ, "19F#00"},
        {"inputs wired to the outputs", {frame(0x51F, {0x55})}, INPUT_READ, "19F#55"},
        {"last output byte wins", {frame(0x51F, {0x08}), frame(0x51F, {0xFF})}, INPUT_READ, "19F#FF"},
        // 20 degrees reads 819 (0x333); channels 1 to 3 read analog outputs 1 to 3.
        {"analog inputs at power-up", {}, ACQUISITION, "1AF#3303000000000000"},
        {"analog inputs wired to the outputs", {frame(0x53F, {0x00, 0x08, 0x01, 0x02, 0xFF, 0x0F, 0x34, 0x00})},
         ACQUISITION, "1AF#33030102FF0F3400"},
        {"words above full scale clamp", {frame(0x53F, {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x10, 0xFF, 0x0F})},
         ACQUISITION, "1AF#3303FF0FFF0FFF0F"},
    };
    for (const Case &c : cases) {
        // A new module for each case: outputs hold their value between frames, so a shared one
        // would carry a case's outputs into the next.
        SimulatedModule module(0s);
        for (const lorvex::Frame &f : c.before)
            EXPECT_EQ(text(module.receive(f, 1s)), "(no reply)") << c.name;
        EXPECT_EQ(text(module.receive(c.request, 2s)), c.reply) << c.name;
    }
}

TEST(SimulatedModule, CommandsSetOutputsWithoutReplying)
{
    SimulatedModule module(0s);
    EXPECT_FALSE(module.receive(frame(0x51F, {0xA5}), 1s));
    EXPECT_FALSE(module.receive(frame(0x53F, {0xFF, 0x0F, 0x00, 0x08, 0x00, 0x08, 0x34, 0x12}), 1s));
    EXPECT_EQ(module.digital_outputs(), 0xA5);
    EXPECT_EQ(module.digital_inputs(), 0xA5);
    // The last word, 34 12, is 0x1234: it is already clamped to 0x0FFF as an output, not just when
    // an input reads it.
    EXPECT_EQ(module.analog_outputs(), (modules::AnalogValues{0x0FFF, 0x0800, 0x0800, 0x0FFF}));
    for (char letter : {'A', 'P', 'Q'}) {
        EXPECT_FALSE(module.receive(frame(0x01F, {0x01, std::uint8_t(letter)}), 1s));
        EXPECT_EQ(module.initialisation(), letter);
    }
}

TEST(SimulatedModule, IgnoresWhatIsNotOneOfItsMessages)
{
    lorvex::Frame extended = INPUT_READ;
    extended.extended = true;
    lorvex::Frame remote = INPUT_READ;
    remote.rtr = true;
    lorvex::Frame remote_output = frame(0x51F, {0x55});
    remote_output.rtr = true;
    lorvex::Frame extended_word = frame(0x53F, {0xFF, 0x0F, 0, 0, 0, 0, 0, 0});
    extended_word.extended = true;
    // Each case departs from an accepted message in one respect, so the name printed on a failure
    // tells which check let it through.
    const struct {
        const char *name;
        lorvex::Frame frame;
    } cases[] = {
        {"other identifier", frame(0x12E, {0x01, 0x61})},
        {"a reply's identifier", frame(0x1AF, {0x01, 0x61})},
        {"request too long", frame(0x11F, {0x01, 0x61, 0x00})},
        {"request too short", frame(0x12F, {0x01})},
        {"other request bytes", frame(0x12F, {0x01, 0x62})},
        {"extended request", extended},
        {"remote request", remote},
        {"output byte of length 2", frame(0x51F, {0x55, 0x55})},
        {"empty output byte", frame(0x51F, {})},
        {"remote output byte", remote_output},
        {"output words of length 7", frame(0x53F, {0xFF, 0x0F, 0, 0, 0, 0, 0})},
        {"extended output words", extended_word},
        {"initialisation with another letter", frame(0x01F, {0x01, 'B'})},
        {"initialisation without its 01", frame(0x01F, {0x00, 'A'})},
        {"initialisation too long", frame(0x01F, {0x01, 'A', 0x00})},
    };
    for (const auto &c : cases) {
        SimulatedModule module(0s);
        EXPECT_EQ(text(module.receive(c.frame, 1s)), "(no reply)") << c.name;
        EXPECT_EQ(module.digital_outputs(), 0) << c.name;
        EXPECT_EQ(module.analog_outputs(), modules::AnalogValues{}) << c.name;
        EXPECT_FALSE(module.initialisation()) << c.name;
        // Read 99 s after the frame: had a word 0 of 0x0FFF been taken, the body would be at about
        // 39.3 degrees by now.
        EXPECT_EQ(module.temperature(100s), 20.0) << c.name;
    }
}

TEST(SimulatedModule, AnalogInputZeroReadsTheHeatedBody)
{
    SimulatedModule module(0s);
    EXPECT_EQ(module.analog_inputs(10s)[0], 819);
    module.receive(frame(0x53F, {0xFF, 0x0F, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08}), 10s);
    EXPECT_EQ(module.temperature(10s), 20.0);
    // Ten seconds at full heat give 40 - 20 * exp(-10/30), about 25.67 degrees, which the input
    // reads as 1051.
    EXPECT_GT(module.temperature(20s), 25.0);
    std::optional<lorvex::Frame> reply = module.receive(ACQUISITION, 20s);
    ASSERT_TRUE(reply);
    int raw = reply->data[0] | reply->data[1] << 8;
    EXPECT_EQ(raw, modules::adc_reading(module.temperature(20s)));
    // Half scale turns the heater off: it cools back towards ambient.
    module.receive(frame(0x53F, {0x00, 0x08, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08}), 20s);
    EXPECT_LT(module.temperature(40s), module.temperature(20s));
    // After 980 s without heat, some 33 time constants, what is left of the 5.67 degrees gained is
    // far below the tolerance.
    EXPECT_NEAR(module.temperature(1000s), 20.0, 1e-6);
}

TEST(SimulatedModule, SameFramesAtTheSameTimesGiveTheSameReplies)
{
    SimulatedModule first(0s), second(0s);
    const lorvex::Frame heat = frame(0x53F, {0xFF, 0x0F, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08});
    for (SimulatedModule *module : {&first, &second})
        module->receive(heat, 1s);
    // The requests fall at 2, 5, ... 17 s, while the body is still warming, so the replies
    // compared change from one to the next. The underscore keeps the count from hiding the module
    // named second, which the loop calls.
    for (int second_ = 2; second_ < 20; second_ += 3) {
        std::chrono::seconds at(second_);
        EXPECT_EQ(first.receive(ACQUISITION, at), second.receive(ACQUISITION, at)) << second_;
    }
}

}  // namespace
