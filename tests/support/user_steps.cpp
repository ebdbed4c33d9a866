#include "user_steps.h"

#include <candump.h>
#include <test_bus.h>

#include <gtest/gtest.h>

namespace program_tests {

void expect_boxes(w32layer::headless::Session &session, const std::vector<ExpectedBox> &boxes)
{
    for (const ExpectedBox &expected : boxes) {
        std::vector<w32layer::headless::MessageBoxView> open = session.message_boxes();
        ASSERT_EQ(open.size(), 1u) << "expected the box \"" << expected.text << "\"";
        EXPECT_EQ(open[0].text, expected.text);
        EXPECT_EQ(open[0].caption, expected.caption);
        EXPECT_EQ(open[0].owner, session.main_window());
        EXPECT_EQ(open[0].buttons, std::vector<std::string>{"OK"});
        session.press_ok();
    }
    EXPECT_TRUE(session.message_boxes().empty());
}

std::vector<std::string> sent_texts()
{
    std::vector<std::string> texts;
    for (const lorvex::test_bus::SentFrame &sent : lorvex::test_bus::sent())
        texts.push_back(lorvex::candump_frame(sent.frame));
    return texts;
}

}  // namespace program_tests
