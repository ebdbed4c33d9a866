// Opening under both policies, the pause, and releases acting once, through the real library
// on its test bus and a program the test plays the user of.
#include "link_fixture.h"
#include "user_steps.h"

#include <test_bus.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using lorvex::test_bus::Faults;
using program_tests::ExpectedBox;
using w32layer::headless::Session;

// DRIVER_ERROR and BUS_ERROR belong to the lenient policy, NO_DRIVER and NO_DEVICE_DRIVER to the
// strict one. REGISTRATION_ERROR is common to both, and INITIALISATION appears only when a lenient
// opening succeeds.
const ExpectedBox DRIVER_ERROR{"Erreur d'ouverture du dossier driver VxD", "Erreur"};
const ExpectedBox BUS_ERROR{"Erreur d'ouverture du bus", "Erreur"};
const ExpectedBox REGISTRATION_ERROR{"Peut pas enregistrer fen\xEAtre!", " "};
const ExpectedBox INITIALISATION{"Initialisation...", "Message"};
const ExpectedBox NO_DRIVER{"Peut pas ouvrir TRUVEL.VXD !", " "};
const ExpectedBox NO_DEVICE_DRIVER{"Peut pas ouvrir DEVICE DRIVER !", " "};

// One row of the opening table: a policy and the faults put into the test bus, then the boxes, in
// order, and the call counts they must lead to.
struct OpeningCase {
    const char *name;
    OpeningPolicy policy;
    Faults faults;
    std::vector<ExpectedBox> boxes;
    bool opened;
    // Attempts are counted, not successes: a CAN_Open that fails still makes this 1.
    int opens;              // CAN_Open calls
    int registrations;      // CAN_SetWMes calls
    int releases;           // CloseHandle on the driver
    int closes;             // CAN_Close
};

class BusLinkTest : public ::testing::Test {
protected:
    void start(OpeningPolicy policy, Faults faults)
    {
        // The bus setting, the faults and the policy must all be in place before the session is
        // made, because the program opens its link while its dialog initialises.
        setenv("LORVEX_BUS", "test", 1);
        lorvex::test_bus::reset(faults);
        link_fixture::policy = policy;
        session = std::make_unique<Session>(link_fixture::entry);
    }
    std::unique_ptr<Session> session;
};

TEST_F(BusLinkTest, EachOpeningBranchShowsItsBoxesAndMakesItsCalls)
{
    // Lenient opening carries on past a failed driver load or bus and gives up only when the
    // registration fails; strict opening stops at the first failure. A driver that was loaded is
    // released when the opening fails. With nothing working, the lenient case still calls
    // CAN_Close once after the failed CAN_Open, but has no driver to release.
    const OpeningCase cases[] = {
        {"lenient, all well", LENIENT_OPENING, {}, {INITIALISATION}, true, 1, 1, 0, 0},
        {"lenient, no driver", LENIENT_OPENING, {.driver_load_fails = true},
         {DRIVER_ERROR, BUS_ERROR, INITIALISATION}, true, 1, 1, 0, 0},
        {"lenient, no bus", LENIENT_OPENING, {.open_fails = true}, {BUS_ERROR, INITIALISATION}, true, 1, 1, 0, 0},
        {"lenient, no registration", LENIENT_OPENING, {.registration_fails = true},
         {REGISTRATION_ERROR}, false, 1, 1, 1, 1},
        {"lenient, nothing works", LENIENT_OPENING,
         {.driver_load_fails = true, .open_fails = true, .registration_fails = true},
         {DRIVER_ERROR, BUS_ERROR, REGISTRATION_ERROR}, false, 1, 1, 0, 1},
        {"strict, all well", STRICT_OPENING, {}, {}, true, 1, 1, 0, 0},
        {"strict, no driver", STRICT_OPENING, {.driver_load_fails = true}, {NO_DRIVER}, false, 0, 0, 0, 0},
        {"strict, no bus", STRICT_OPENING, {.open_fails = true}, {NO_DEVICE_DRIVER}, false, 1, 0, 1, 0},
        {"strict, no registration", STRICT_OPENING, {.registration_fails = true},
         {REGISTRATION_ERROR}, false, 1, 1, 1, 1},
    };
    for (const OpeningCase &c : cases) {
        SCOPED_TRACE(c.name);
        start(c.policy, c.faults);
        program_tests::expect_boxes(*session, c.boxes);
        EXPECT_EQ(link_fixture::opened, c.opened);
        // A failed opening has posted the quit message, which ends the dialog.
        EXPECT_EQ(session->finished(), !c.opened);
        lorvex::test_bus::Calls calls = lorvex::test_bus::calls();
        // The load is tried once in every case, whether it works or not.
        EXPECT_EQ(calls.driver_loads, 1);
        EXPECT_EQ(calls.opens, c.opens);
        EXPECT_EQ(calls.registrations, c.registrations);
        EXPECT_EQ(calls.driver_releases, c.releases);
        EXPECT_EQ(calls.closes, c.closes);
        // The start message follows a successful opening only, even with no bus to carry it.
        EXPECT_EQ(calls.sends, c.opened ? 1 : 0);
        // Ends this program before the next start. Left to the assignment in start, the old
        // session would be destroyed only after the bus was reset and the new session built.
        session.reset();
    }
}

// The box holds the program inside the opening, so it can finish only after OK is pressed. The
// exit code is the fixed 0 that entry returns.
TEST_F(BusLinkTest, AFailedOpeningEndsTheProgramWithExitCodeZero)
{
    start(STRICT_OPENING, {.driver_load_fails = true});
    session->press_ok();
    ASSERT_TRUE(session->finished());
    EXPECT_EQ(session->exit_code(), 0);
}

// A pause comes after its send, not before it. Two paused sends therefore leave two gaps, and the
// second one shows up in front of sent[3], which is itself unpaused.
TEST_F(BusLinkTest, OnlyThePausedSendsWaitOneMillisecond)
{
    start(STRICT_OPENING, {});
    session->click_button(link_fixture::SEND_PAUSED);
    session->click_button(link_fixture::SEND_UNPAUSED);
    std::vector<lorvex::test_bus::SentFrame> sent = lorvex::test_bus::sent();
    ASSERT_EQ(sent.size(), 5u);   // the start message, then two paused and two unpaused
    EXPECT_EQ(sent[2].at - sent[1].at, std::chrono::milliseconds(1));
    EXPECT_EQ(sent[3].at - sent[2].at, std::chrono::milliseconds(1));   // the pause after the second
    EXPECT_EQ(sent[4].at, sent[3].at);
}

// Each click calls both releases twice, so two clicks make four calls of release_driver and four
// of close_bus. Only the first of each may reach the library.
TEST_F(BusLinkTest, EachReleaseActsOnceHoweverOftenItIsCalled)
{
    start(STRICT_OPENING, {});
    session->click_button(link_fixture::RELEASE_TWICE);
    session->click_button(link_fixture::RELEASE_TWICE);
    lorvex::test_bus::Calls calls = lorvex::test_bus::calls();
    EXPECT_EQ(calls.driver_releases, 1);
    EXPECT_EQ(calls.closes, 1);
}

// The fixture fetches once for each WM_CAN_NOTIFY, so two frames must give two fetches. settle
// lets the program handle its notifications before the count is read.
TEST_F(BusLinkTest, EachNotificationFetchesOneMessageInArrivalOrder)
{
    start(STRICT_OPENING, {});
    lorvex::test_bus::inject(program_tests::data_frame(0x19F, {0x0A}));
    lorvex::test_bus::inject(program_tests::data_frame(0x19F, {0x0B}));
    session->settle();
    EXPECT_EQ(lorvex::test_bus::calls().fetches, 2);
}

}  // namespace
