// A strict program whose slcan adapter never answers: the driver load fails in bounded time
// and the user sees the one box of a missing driver.
#include "fake_adapter.h"
#include "link_fixture.h"
#include "user_steps.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using program_tests::FakeAdapter;
using w32layer::headless::Session;

TEST(BusLinkOverSlcan, ASilentAdapterGivesAStrictProgramItsOneBox)
{
    for (FakeAdapter::Line line : {FakeAdapter::Line::pty, FakeAdapter::Line::tcp}) {
        FakeAdapter adapter(line, {.answers = false});
        setenv("LORVEX_BUS", adapter.bus().c_str(), 1);
        link_fixture::policy = STRICT_OPENING;
        Session session(link_fixture::entry, w32layer::ClockKind::real_clock);
        program_tests::expect_boxes(session, {{"Peut pas ouvrir TRUVEL.VXD !", " "}});
        EXPECT_FALSE(link_fixture::opened);
        EXPECT_TRUE(session.finished());
        EXPECT_EQ(session.exit_code(), 0);
        EXPECT_EQ(adapter.commands(), std::vector<std::string>{"C"});   // then it gave up
    }
    unsetenv("LORVEX_BUS");
}

}  // namespace
