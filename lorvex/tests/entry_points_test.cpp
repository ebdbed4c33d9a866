// The five functions and the driver as a program meets them through the layer: CreateFileA
// and CloseHandle on the driver, the test bus's counters and faults, and the notifications
// that a program playing its part receives on the test bus and on the simulated bus.
#include "probe_program.h"

#include "record_codec.h"
#include "test_bus.h"

#include <lorvex.h>
#include <w32layer/headless.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace std::chrono_literals;
using lorvex::test_bus::Faults;
using w32layer::headless::Session;

// Opens the device path as a program does. Failure is INVALID_HANDLE_VALUE, not NULL, and closing
// the handle is what releases the driver.
HANDLE load_driver()
{
    return CreateFileA("\\\\.\\TRUVEL.VXD", 0, 0, NULL, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, NULL);
}

// A one-byte frame whose value tells it from its neighbours when the order is checked.
lorvex::Frame reply(std::uint8_t value)
{
    lorvex::Frame frame;
    frame.id = 0x19F;
    frame.length = 1;
    frame.data[0] = value;
    return frame;
}

class EntryPointsTest : public ::testing::Test {
protected:
    // Has to come before the driver is loaded or a Session is made, since the bus is chosen at the
    // load. The reset also clears the counts, so a test sees only its own calls.
    void use_bus(const char *bus, Faults faults = {})
    {
        setenv("LORVEX_BUS", bus, 1);
        unsetenv("LORVEX_TRACE");
        lorvex::test_bus::reset(faults);
    }
    void TearDown() override { unsetenv("LORVEX_BUS"); }
};

TEST_F(EntryPointsTest, TheDriverLoadsOnceUntilItsHandleIsClosed)
{
    use_bus("test");
    HANDLE driver = load_driver();
    ASSERT_NE(driver, INVALID_HANDLE_VALUE);
    // Refused because the first handle is still open. The attempt is counted all the same, which
    // makes three loads but only two releases below.
    EXPECT_EQ(load_driver(), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(driver));
    HANDLE again = load_driver();
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(again));
    lorvex::test_bus::Calls calls = lorvex::test_bus::calls();
    EXPECT_EQ(calls.driver_loads, 3);
    EXPECT_EQ(calls.driver_releases, 2);
}

TEST_F(EntryPointsTest, TheDevicePathIsTheDriversWhateverItsCase)
{
    use_bus("test");
    HANDLE driver = CreateFileA("\\\\.\\truvel.vxd", 0, 0, NULL, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, NULL);
    ASSERT_NE(driver, INVALID_HANDLE_VALUE);
    CloseHandle(driver);
    EXPECT_EQ(lorvex::test_bus::calls().driver_releases, 1);
}

TEST_F(EntryPointsTest, ABadBusSettingMeansNoDriver)
{
    use_bus("nosuchbus:can0");
    EXPECT_EQ(load_driver(), INVALID_HANDLE_VALUE);
    // Without a driver there is no bus to open, so a bad setting shows at this step too.
    EXPECT_NE(CAN_Open(), 0);
}

TEST_F(EntryPointsTest, EveryCallIsCountedWhatBecomesOfIt)
{
    use_bus("test");
    // A well-formed record, so that the refusals below come from the missing driver and bus and
    // not from its contents.
    unsigned char record[13] = {1, 0xA3, 0xE0, 0, 0, 0x08};
    CanMessage *message = reinterpret_cast<CanMessage *>(record);
    EXPECT_NE(CAN_Open(), 0);                                        // no driver
    EXPECT_EQ(CAN_SetWMes(nullptr, probe_program::NOTIFY), -1);      // not a window
    EXPECT_NE(CAN_SendMessage(message), 0);                          // no bus
    EXPECT_NE(CAN_SendMessage(nullptr), 0);
    EXPECT_NE(CAN_GetMessage(1, message), 0);
    EXPECT_NE(CAN_GetMessage(1, nullptr), 0);
    EXPECT_NE(CAN_Close(), 0);
    lorvex::test_bus::Calls calls = lorvex::test_bus::calls();
    EXPECT_EQ(calls.opens, 1);
    EXPECT_EQ(calls.registrations, 1);
    // The call with a null message counts as well, as it does for the fetches.
    EXPECT_EQ(calls.sends, 2);
    EXPECT_EQ(calls.fetches, 2);
    EXPECT_EQ(calls.closes, 1);
    // The refused sends were counted by the library but did not get as far as the bus.
    EXPECT_TRUE(lorvex::test_bus::sent().empty());
}

TEST_F(EntryPointsTest, EachFaultFailsItsOwnStep)
{
    struct Case {
        const char *name;
        Faults faults;
        bool driver_loaded;
        bool opened;
        bool registered;
    };
    // A failed driver load takes the opening down with it, since CAN_Open needs the driver.
    // Registration depends on neither, so it succeeds in both of those cases.
    const Case cases[] = {
        {"none", {}, true, true, true},
        {"driver", {.driver_load_fails = true}, false, false, true},
        {"open", {.open_fails = true}, true, false, true},
        {"registration", {.registration_fails = true}, true, true, false},
    };
    for (const Case &c : cases) {
        use_bus("test", c.faults);
        // Lives for one pass of the loop, so its driver is released before the next case resets
        // the bus and loads again.
        Session probe(probe_program::entry);
        EXPECT_EQ(probe_program::seen.driver_loaded, c.driver_loaded) << c.name;
        EXPECT_EQ(probe_program::seen.open_result == 0, c.opened) << c.name;
        EXPECT_EQ(probe_program::seen.reception > 0, c.registered) << c.name;
        // A failed registration has to give exactly -1, which the check for a positive number
        // alone would not show.
        EXPECT_EQ(probe_program::seen.reception == -1, !c.registered) << c.name;
    }
}

TEST_F(EntryPointsTest, EachReceivedFrameIsOneNotificationAndOneFetchInOrder)
{
    use_bus("test");
    Session probe(probe_program::entry);
    ASSERT_GT(probe_program::seen.reception, 0);
    // All three are injected before the program runs, so they wait in the queue together and must
    // still give three separate notifications.
    for (std::uint8_t value : {0x0A, 0x0B, 0x0C})
        lorvex::test_bus::inject(reply(value));
    probe.settle();
    EXPECT_EQ(probe_program::seen.notifications, 3);
    // Three results, all zero: the program fetched once per notification and did not find the
    // queue empty.
    EXPECT_EQ(probe_program::seen.fetch_results, (std::vector<int>{0, 0, 0}));
    ASSERT_EQ(probe_program::seen.fetched.size(), 3u);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(probe_program::seen.fetched[i], lorvex::frame_to_record(reply(0x0A + i))) << i;
}

TEST_F(EntryPointsTest, TheSimulatedModuleAnswersOnTheLayersClock)
{
    use_bus("sim");
    // No real clock is asked for, so time moves only when the test advances it and the reply can
    // be pinned to the microsecond.
    Session probe(probe_program::entry);
    ASSERT_EQ(probe_program::seen.open_result, 0);
    probe.click_button(probe_program::ASK);
    probe.advance(419us);   // the request's 150 us on the wire, then the reply's 270
    EXPECT_EQ(probe_program::seen.notifications, 0);
    // 150 and 270 make 420 us: nothing may have come at 419, and the reply is due with this last
    // step.
    probe.advance(1us);
    EXPECT_EQ(probe_program::seen.notifications, 1);
    ASSERT_EQ(probe_program::seen.fetched.size(), 1u);
    EXPECT_EQ(probe_program::seen.fetched[0],
              (probe_program::Record{8, 0x35, 0xE0, 0, 0, 0x33, 0x03, 0, 0, 0, 0, 0, 0}));
}

TEST_F(EntryPointsTest, ReleasingTheDriverClosesTheBusAndEndsTheSimulatedWorld)
{
    use_bus("sim");
    Session probe(probe_program::entry);
    probe.click_button(probe_program::ASK);
    probe.click_button(probe_program::RELEASE);   // the reply is still on its way
    // Far longer than the 420 us the reply would take. The program is still running, so the
    // silence comes from the release and not from the end of the session.
    probe.advance(10ms);
    EXPECT_EQ(probe_program::seen.notifications, 0);
    // Read before the extra CAN_Close below, which would be counted too.
    lorvex::test_bus::Calls calls = lorvex::test_bus::calls();
    EXPECT_EQ(calls.closes, 1);
    EXPECT_EQ(calls.driver_releases, 1);
    EXPECT_NE(CAN_Close(), 0);   // once more: harmless
}

}  // namespace
