// The slcan bus setting: devices, TCP addresses and bitrates, and the settings refused.
#include "slcan_setting.h"

#include <gtest/gtest.h>

namespace {

using lorvex::slcan::Setting;

TEST(SlcanSetting, DevicesAddressesAndBitrates)
{
    struct Case {
        const char *argument;
        Setting setting;
    };
    // The fields are device, host, port and the digit of the S command. Either the device or the
    // host and port are filled, and a setting without @ gets '6'. Rates may be written short or in
    // full: 125k gives '4', 250000 gives '5'.
    const Case cases[] = {
        {"/dev/ttyACM0", {"/dev/ttyACM0", "", "", '6'}},
        {"/dev/pts/3@125k", {"/dev/pts/3", "", "", '4'}},
        {"/dev/ttyUSB0@10k", {"/dev/ttyUSB0", "", "", '0'}},
        {"/dev/ttyUSB0@1M", {"/dev/ttyUSB0", "", "", '8'}},
        {"/dev/ttyUSB0@250000", {"/dev/ttyUSB0", "", "", '5'}},
        {"tcp:127.0.0.1:3333", {"", "127.0.0.1", "3333", '6'}},
        {"tcp:localhost:1@800k", {"", "localhost", "1", '7'}},
    };
    for (const Case &c : cases) {
        auto parsed = lorvex::slcan::parse_setting(c.argument);
        // The message is built only when the assertion fails, so std::get does not throw for a
        // good setting.
        ASSERT_TRUE(std::holds_alternative<Setting>(parsed)) << c.argument << ": " << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<Setting>(parsed), c.setting) << c.argument;
    }
}

TEST(SlcanSetting, RefusesWhatNamesNoAdapterAndSaysWhatIsAccepted)
{
    struct Case {
        const char *argument;
        const char *problem;
    };
    // Without a suffix the rate is in bit/s, so @500 is not 500k. Ports 0 and 65536 lie just
    // outside the accepted range, and 33x shows that the whole port must be digits.
    const Case cases[] = {
        {"/dev/ttyACM0@500", "gives a bitrate that slcan adapters do not have"},
        {"/dev/ttyACM0@", "gives a bitrate that slcan adapters do not have"},
        {"@500k", "names no device"},
        {"tcp:127.0.0.1", "needs tcp:HOST:PORT"},
        {"tcp::3333", "needs tcp:HOST:PORT"},
        {"tcp:host:0", "needs tcp:HOST:PORT"},
        {"tcp:host:65536", "needs tcp:HOST:PORT"},
        {"tcp:host:33x", "needs tcp:HOST:PORT"},
    };
    for (const Case &c : cases) {
        auto parsed = lorvex::slcan::parse_setting(c.argument);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.argument;
        const std::string &message = std::get<std::string>(parsed);
        // rfind() from position 0 can match only at the start, so this checks how the message
        // begins.
        EXPECT_EQ(message.rfind("lorvex: LORVEX_BUS=\"slcan:" + std::string(c.argument) + "\" " + c.problem, 0), 0u)
            << message;
        EXPECT_NE(message.find("accepted: slcan:DEVICE or slcan:tcp:HOST:PORT"), std::string::npos) << message;
    }
}

}  // namespace
