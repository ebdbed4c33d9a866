// The heated body: where it tends, how it gets there, and how the input reads it.
#include "thermal_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace std::chrono_literals;
using modules::ThermalModel;
using std::chrono::microseconds;

constexpr std::uint16_t FULL_HEAT = 0x0FFF;
constexpr std::uint16_t NO_HEAT = 0x0800;

TEST(ThermalModel, RestsAtAmbientUntilHeated)
{
    ThermalModel body(5s);
    // The first time lies before the model's start at 5 s; such a reading gives the starting
    // temperature.
    for (microseconds at : {microseconds(0), microseconds(5s), microseconds(65s), microseconds(3600s)})
        EXPECT_EQ(body.temperature(at), 20.0) << at.count();
    // No heat means a target of ambient, which the model already has, so set_heater returns
    // without moving its anchor.
    body.set_heater(NO_HEAT, 10s);
    EXPECT_EQ(body.temperature(100s), 20.0);
}

TEST(ThermalModel, TargetDependsOnTheHeaterLevelAboveHalfScale)
{
    struct Case {
        std::uint16_t level;
        double target;
    };
    // 0x0C00 is 1024 of the 2047 steps above 0x0800, so its target is about 30.005 degrees, not
    // exactly 30. The last two levels exceed full scale and must be clamped before the scaling.
    const Case cases[] = {
        {0x0000, 20.0}, {0x0800, 20.0}, {0x0801, 20.0 + 20.0 / 2047.0},
        {0x0C00, 20.0 + 20.0 * 1024.0 / 2047.0}, {0x0FFF, 40.0}, {0x1000, 40.0}, {0xFFFF, 40.0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(modules::target_celsius(c.level), c.target) << std::hex << c.level;
}

TEST(ThermalModel, HeatsAboveHalfScaleAlongTheExponential)
{
    ThermalModel body(0s);
    body.set_heater(FULL_HEAT, 2s);
    EXPECT_EQ(body.temperature(2s), 20.0);
    // One time constant after the heater came on: 63 % of the way from 20 to 40.
    EXPECT_NEAR(body.temperature(32s), 40.0 - 20.0 * std::exp(-1.0), 1e-9);
    double previous = 20.0;
    // At 599 s the body is still about 4.6e-8 degrees short of 40, far more than the spacing of
    // doubles there, so the strict comparisons hold to the end.
    for (int second = 3; second < 600; second++) {
        double now = body.temperature(std::chrono::seconds(second));
        EXPECT_GT(now, previous) << second;
        EXPECT_LT(now, 40.0) << second;
        previous = now;
    }
    // It starts at about two thirds of a degree a second.
    EXPECT_NEAR(body.temperature(3s) - 20.0, 20.0 / 30.0, 0.02);
}

TEST(ThermalModel, CoolsTowardsAmbientAtHalfScaleAndBelow)
{
    for (std::uint16_t off : {std::uint16_t(0x0800), std::uint16_t(0x0000), std::uint16_t(0x0400)}) {
        ThermalModel body(0s);
        body.set_heater(FULL_HEAT, 0s);
        body.set_heater(off, 30s);
        double heated = body.temperature(30s);
        EXPECT_NEAR(heated, 40.0 - 20.0 * std::exp(-1.0), 1e-9);
        // The cooling starts from the temperature reached, not from 40: 32.64 at 30 s falls to
        // about 24.65 one time constant later.
        EXPECT_NEAR(body.temperature(60s), 20.0 + (heated - 20.0) * std::exp(-1.0), 1e-9);
        double previous = heated;
        // By 899 s the gap to ambient is about 3.3e-12 degrees, and doubles near 20 are about
        // 3.6e-15 apart. A much longer loop would run into rounding and break the strict
        // comparisons.
        for (int second = 31; second < 900; second++) {
            double now = body.temperature(std::chrono::seconds(second));
            EXPECT_LT(now, previous) << second;
            EXPECT_GT(now, 20.0) << second;
            previous = now;
        }
    }
}

TEST(ThermalModel, SameHistorySameTemperatureHoweverOftenTheHeaterIsSet)
{
    // Velmor sets the heater after every reading, mostly to the level it already has.
    ThermalModel once(0s), often(0s);
    once.set_heater(FULL_HEAT, 1s);
    once.set_heater(NO_HEAT, 7s);
    // The first call of each loop falls exactly on a change made to the other body, at 1 s and 7
    // s. The later ones repeat the target and leave the anchor alone, which is why the
    // temperatures below can be compared for exact equality.
    for (int ms = 1000; ms < 7000; ms += 250)
        often.set_heater(FULL_HEAT, std::chrono::milliseconds(ms));
    for (int ms = 7000; ms < 20000; ms += 333)
        often.set_heater(NO_HEAT, std::chrono::milliseconds(ms));
    for (microseconds at : {microseconds(3s), microseconds(7s), microseconds(8500ms), microseconds(19s),
                            microseconds(200s)})
        EXPECT_EQ(once.temperature(at), often.temperature(at)) << at.count();
}

TEST(ThermalModel, AChangeDatedBeforeTheLastOneTakesEffectAtTheLastOne)
{
    ThermalModel body(0s);
    body.set_heater(FULL_HEAT, 10s);
    // Moved up to 10 s, this cuts the heating off at the instant it began, so the body never
    // leaves ambient.
    body.set_heater(NO_HEAT, 4s);
    EXPECT_EQ(body.temperature(10s), 20.0);
    EXPECT_EQ(body.temperature(50s), 20.0);
    EXPECT_EQ(body.temperature(3s), 20.0);
}

TEST(ThermalModel, InputReadsTheProgramsScalingClampedToTwelveBits)
{
    struct Case {
        double celsius;
        std::uint16_t raw;
    };
    // -5 degrees scales to -204.8 and 150 to 6144. Both must be clamped while still doubles,
    // because converting an out-of-range double to uint16_t is undefined.
    const Case cases[] = {
        {20.0, 819},        // 819.2
        {25.0, 1024},
        {24.4384765625, 1001},
        {0.0122, 0},        // 0.4997
        {0.0123, 1},        // 0.5038
        {-5.0, 0},
        {99.97, 4095},
        {99.99, 4095},      // 4095.6 would round past full scale
        {150.0, 4095},
    };
    for (const Case &c : cases)
        EXPECT_EQ(modules::adc_reading(c.celsius), c.raw) << c.celsius;
}

}  // namespace
