// The module behind a regulator that works like Velmor: a reading every second, the heater
// set to full (0x0FFF) below the setpoint and to half scale (0x0800) otherwise, each decision
// reaching the module only after the one-second pause that follows its request.
#include "simulated_module.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;

lorvex::Frame output_words(std::uint16_t word0)
{
    lorvex::Frame f;
    f.id = modules::output_word_id;
    f.length = 8;
    f.data = {std::uint8_t(word0 & 0xFF), std::uint8_t(word0 >> 8), 0x00, 0x08, 0x00, 0x08, 0x00, 0x08};
    return f;
}

// The readings, in degrees as the program computes them, one per second for `presses`.
std::vector<double> regulate(double setpoint, int presses)
{
    lorvex::Frame request;
    request.id = modules::acquisition_id;
    request.length = 2;
    request.data = {0x01, 0x61};

    modules::SimulatedModule module(0s);
    std::vector<double> readings;
    for (int press = 0; press < presses; press++) {
        std::chrono::microseconds at = std::chrono::milliseconds(1002 * press);
        std::optional<lorvex::Frame> reply = module.receive(request, at);
        int raw = reply->data[0] | reply->data[1] << 8;
        double celsius = raw * 0.00244140625 * 10.0;
        readings.push_back(celsius);
        module.receive(output_words(celsius < setpoint ? 0x0FFF : 0x0800), at + 1001ms);
    }
    return readings;
}

TEST(Regulation, ClimbsAtAboutTwoThirdsOfADegreeASecond)
{
    std::vector<double> readings = regulate(25.5, 8);
    EXPECT_NEAR(readings[0], 20.0, 0.01);
    EXPECT_EQ(readings[1], readings[0]);   // the first decision has only just reached the heater
    for (int i = 2; i < 8; i++) {
        double climb = readings[i] - readings[i - 1];
        EXPECT_GT(climb, 0.45) << i;
        EXPECT_LT(climb, 0.7) << i;
    }
}

TEST(Regulation, SettlesWithinOneDegreeOfTheSetpoint)
{
    for (double setpoint : {24.0, 25.5, 30.0}) {
        std::vector<double> readings = regulate(setpoint, 600);
        std::size_t reached = 0;
        while (reached < readings.size() && readings[reached] < setpoint)
            reached++;
        ASSERT_LT(reached, 30u) << setpoint;
        for (std::size_t i = reached; i < readings.size(); i++)
            ASSERT_NEAR(readings[i], setpoint, 1.0) << "setpoint " << setpoint << ", reading " << i;
    }
}

}  // namespace
