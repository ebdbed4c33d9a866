/*
 * Drives a headless session as a user would and compares what it shows, and what the test bus
 * recorded, with what a test expects. The bus counters and sent frames are shared state that runs
 * on from the last reset, so the checks assume a reset before the session.
 */
#include "user_steps.h"

#include <candump.h>
#include <test_bus.h>

#include <gtest/gtest.h>

namespace program_tests {

void expect_boxes(w32layer::headless::Session &session, const std::vector<ExpectedBox> &boxes)
{
    for (const ExpectedBox &expected : boxes) {
        std::vector<w32layer::headless::MessageBoxView> open = session.message_boxes();
        // Guards open[0] below. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(open.size(), 1u) << "expected the box \"" << expected.text << "\"";
        EXPECT_EQ(open[0].text, expected.text);
        EXPECT_EQ(open[0].caption, expected.caption);
        EXPECT_EQ(open[0].owner, session.main_window());
        EXPECT_EQ(open[0].buttons, std::vector<std::string>{"OK"});
        session.press_ok();
    }
    EXPECT_TRUE(session.message_boxes().empty());
}

void expect_only_quit_ends(w32layer::headless::Session &session, int quit)
{
    session.press_key(VK_ESCAPE);
    session.click_close_box();
    EXPECT_FALSE(session.finished());
    // Checked before the quit click, so that the single close counted below can only come from
    // that click.
    EXPECT_EQ(lorvex::test_bus::calls().closes, 0);

    session.click_button(quit);
    ASSERT_TRUE(session.finished());
    EXPECT_EQ(session.exit_code(), 0);
    lorvex::test_bus::Calls calls = lorvex::test_bus::calls();
    EXPECT_EQ(calls.closes, 1);
    EXPECT_EQ(calls.driver_releases, 1);
}

std::vector<std::string> sent_texts()
{
    std::vector<std::string> texts;
    for (const lorvex::test_bus::SentFrame &sent : lorvex::test_bus::sent())
        texts.push_back(lorvex::candump_frame(sent.frame));
    return texts;
}

void expect_sent_one_millisecond_apart(const w32layer::headless::Session &session,
                                       const std::vector<std::string> &frames)
{
    using namespace std::chrono_literals;
    EXPECT_EQ(sent_texts(), frames);
    std::vector<lorvex::test_bus::SentFrame> sent = lorvex::test_bus::sent();
    // Exact differences on the session's clock: frames at 5, 6 and 7 ms pass if the session then
    // stands at 8 ms.
    for (std::size_t i = 1; i < sent.size(); i++)
        EXPECT_EQ(sent[i].at - sent[i - 1].at, 1ms) << "before " << frames[i];
    if (!sent.empty()) {
        EXPECT_EQ(session.now() - sent.back().at, 1ms) << "after the last";
    }
}

}  // namespace program_tests
