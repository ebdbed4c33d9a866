// Velmor end to end: the program's own WinMain and dialog procedure, the real library on its
// test bus or on the simulated bus, and the test as the user.
#include "../resource.h"
#include "user_steps.h"

#include <candump.h>
#include <test_bus.h>
#include <w32layer/clock.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using program_tests::data_frame;
using program_tests::sent_texts;
using w32layer::headless::Session;

const char HEAT[] = "53F#FF0F000800080008";
const char NO_HEAT[] = "53F#0008000800080008";

lorvex::Frame reading(int raw, std::uint32_t id = 0x1AF)
{
    return data_frame(id, {static_cast<std::uint8_t>(raw & 0xFF), static_cast<std::uint8_t>(raw >> 8),
                           0, 0, 0, 0, 0, 0});
}

class VelmorTest : public ::testing::Test {
protected:
    // Starts Velmor on the given bus and closes its "Initialisation..." box.
    void start(const char *bus = "test")
    {
        setenv("LORVEX_BUS", bus, 1);
        lorvex::test_bus::reset();
        velmor = std::make_unique<Session>(WinMain);
        program_tests::expect_boxes(*velmor, {{"Initialisation...", "Message"}});
    }

    // The user's reading: the reply arrives while the dialog sleeps after the request.
    void regulate_with_reply(const lorvex::Frame &reply)
    {
        w32layer::call_at(velmor->now() + 500ms, [reply] { lorvex::test_bus::inject(reply); });
        velmor->click_button(IDC_REGULATE);
    }

    std::string last_sent() { return sent_texts().back(); }

    std::unique_ptr<Session> velmor;
};

TEST_F(VelmorTest, SendsItsStartMessagesOneMillisecondApart)
{
    start();
    program_tests::expect_sent_one_millisecond_apart(*velmor, {"01F#0141", "01F#0150", "51F#08"});
}

TEST_F(VelmorTest, ARequestTravelsFromSetpointToOutputWord)
{
    start();
    velmor->type_text(IDC_SETPOINT, "25.5");
    std::chrono::microseconds pressed = velmor->now();
    regulate_with_reply(reading(1001));

    EXPECT_EQ(velmor->control_text(IDC_TEMPERATURE), "24.438477");
    std::vector<lorvex::test_bus::SentFrame> sent = lorvex::test_bus::sent();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(lorvex::candump_frame(sent[3].frame), "12F#0161");
    EXPECT_EQ(lorvex::candump_frame(sent[4].frame), HEAT);
    // The dialog sleeps a second after the request; the reply is handled only then.
    EXPECT_EQ(sent[3].at, pressed);
    EXPECT_GE(sent[4].at - sent[3].at, 1001ms);
}

TEST_F(VelmorTest, ShowsEachReadingWithSixDecimalsRoundedHalfAwayFromZero)
{
    struct Case {
        int raw;
        const char *shown;
    };
    const Case cases[] = {
        {0, "0.000000"}, {8, "0.195313"}, {1024, "25.000000"}, {1001, "24.438477"},
        {4095, "99.975586"}, {0xFFFF, "1599.975586"},
    };
    start();
    for (const Case &c : cases) {
        lorvex::test_bus::inject(reading(c.raw));
        velmor->settle();
        EXPECT_EQ(velmor->control_text(IDC_TEMPERATURE), c.shown) << "raw " << c.raw;
    }
}

TEST_F(VelmorTest, TakesAReplyOfAnyIdentifierAsTheReading)
{
    start();
    lorvex::Frame extended = reading(1024, 0x1ABCDEF);
    extended.extended = true;
    for (const lorvex::Frame &reply : {reading(1024, 0x000), reading(1024, 0x7FF), extended}) {
        lorvex::test_bus::inject(reading(0));
        velmor->settle();
        lorvex::test_bus::inject(reply);
        velmor->settle();
        EXPECT_EQ(velmor->control_text(IDC_TEMPERATURE), "25.000000") << lorvex::candump_frame(reply);
    }
}

TEST_F(VelmorTest, HeatsOnlyWhileTheReadingIsStrictlyBelowTheSetpoint)
{
    struct Case {
        const char *setpoint;
        int raw;          // 1024 is 25.0, 1030 is 25.146...
        const char *answer;
    };
    const Case cases[] = {
        {"25.5", 1030, HEAT},
        {"25,5", 1030, NO_HEAT},           // the comma ends the number: 25.0
        {"25", 1024, NO_HEAT},             // equal is not below
        {"25.000001", 1024, HEAT},
        {"", 0, NO_HEAT},                  // no number is 0.0
        {"abc", 1, NO_HEAT},
        {"1d2", 4095, HEAT},               // 100.0, with the d exponent
        {"0x10", 1, NO_HEAT},              // no hexadecimal: 0.0
        {"inf", 4095, NO_HEAT},            // no infinity: 0.0
        {"  2.5e1", 1023, HEAT},
        {"000000000000000000000000025.5", 1030, HEAT},     // 29 characters: all read
        {"0000000000000000000000000025.5", 1030, NO_HEAT}, // 30: the last one is cut, 25.
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setpoint);
        start();
        velmor->type_text(IDC_SETPOINT, c.setpoint);
        lorvex::test_bus::inject(reading(c.raw));
        velmor->settle();
        EXPECT_EQ(last_sent(), c.answer);
        velmor.reset();
    }
}

TEST_F(VelmorTest, OnlyQuitterEndsItAndReleasesOnce)
{
    start();
    program_tests::expect_only_quit_ends(*velmor, IDC_QUIT);
}

TEST_F(VelmorTest, TracesItsStartMessagesAsCandumpLines)
{
    std::string trace = ::testing::TempDir() + "velmor_trace.log";
    std::remove(trace.c_str());
    setenv("LORVEX_TRACE", trace.c_str(), 1);
    start("sim");
    velmor->click_button(IDC_QUIT);
    unsetenv("LORVEX_TRACE");

    std::ifstream file(trace);
    std::stringstream text;
    text << file.rdbuf();
    std::string log = text.str();
    std::size_t a = log.find(" 01F#0141\n"), p = log.find(" 01F#0150\n"), output = log.find(" 51F#08\n");
    ASSERT_NE(a, std::string::npos) << log;
    ASSERT_NE(p, std::string::npos) << log;
    ASSERT_NE(output, std::string::npos) << log;
    EXPECT_LT(a, p);
    EXPECT_LT(p, output);
}

TEST_F(VelmorTest, RegulationOnTheSimulatedBusSettlesAroundTheSetpoint)
{
    start("sim");
    velmor->type_text(IDC_SETPOINT, "25.5");
    // Each reading is answered a second after its request; the user presses again a second
    // after that, so each reading shows what the previous answer did.
    std::vector<double> readings;
    for (int press = 0; press < 60; press++) {
        velmor->click_button(IDC_REGULATE);
        readings.push_back(std::atof(velmor->control_text(IDC_TEMPERATURE).c_str()));
        velmor->advance(1s);
    }
    EXPECT_NEAR(readings.front(), 20.0, 0.5);   // the module starts at ambient
    std::size_t reached = 0;
    while (reached < readings.size() && readings[reached] < 25.5)
        reached++;
    ASSERT_LT(reached, 30u) << "never reached the setpoint";
    for (std::size_t i = 1; i < reached; i++)
        EXPECT_GT(readings[i], readings[i - 1]) << "heating stalled at press " << i;
    double sum = 0;
    for (std::size_t i = reached; i < readings.size(); i++) {
        EXPECT_NEAR(readings[i], 25.5, 1.5) << "press " << i;
        sum += readings[i];
    }
    EXPECT_NEAR(sum / (readings.size() - reached), 25.5, 0.5);
}

}  // namespace
