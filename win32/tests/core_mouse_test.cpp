// Mouse messages: client points and held buttons, double clicks, and a disabled window.
#include "window_test.h"

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;
using w32layer::MouseButton;
using window_fixture::record;
using window_fixture::script;

using CoreMouseTest = WindowTest;

// The record may hold other messages too, so the tests compare only these button messages.
const std::vector<UINT> mouse_messages{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                       WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};

// Keeps the order of arrival, on which the comparisons by index and by list depend.
std::vector<window_fixture::Event> mouse_events()
{
    std::vector<window_fixture::Event> events;
    for (const window_fixture::Event &event : record.events)
        if (std::find(mouse_messages.begin(), mouse_messages.end(), event.message) != mouse_messages.end())
            events.push_back(event);
    return events;
}

std::vector<UINT> mouse_message_numbers()
{
    std::vector<UINT> numbers;
    for (const window_fixture::Event &event : mouse_events())
        numbers.push_back(event.message);
    return numbers;
}

// `wparam` gives the buttons held once the event has happened, so a release carries 0. `lparam`
// packs x in the low word and y in the high word.
TEST_F(CoreMouseTest, AClickGivesItsPointAndTheButtonsHeld)
{
    start();
    session->click(window(), POINT{10, 20});
    session->click(window(), POINT{700, 500}, MouseButton::right);
    std::vector<window_fixture::Event> events = mouse_events();
    ASSERT_EQ(events.size(), 4u);
    const window_fixture::Event expected[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20)},
        {WM_LBUTTONUP, 0, MAKELPARAM(10, 20)},
        {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(700, 500)},
        {WM_RBUTTONUP, 0, MAKELPARAM(700, 500)},
    };
    for (std::size_t i = 0; i < events.size(); i++) {
        EXPECT_EQ(events[i].message, expected[i].message) << i;
        EXPECT_EQ(events[i].wparam, expected[i].wparam) << i;
        EXPECT_EQ(events[i].lparam, expected[i].lparam) << i;
    }
}

// The rows sit on both sides of the limits. A second click 1 pixel right and 2 up after 500 ms
// still pairs with the first, while 3 pixels to the right or 501 ms does not. When it pairs, the
// double-click message replaces the second press, and the release still follows.
TEST_F(CoreMouseTest, OnlyAClassWithCsDblclksGetsDoubleClicks)
{
    struct Case {
        const char *name;
        UINT class_style;
        MouseButton button;
        POINT second;                // the first click is at 100, 100
        std::chrono::milliseconds after;
        std::vector<UINT> messages;  // of the two clicks
    };
    const std::vector<UINT> two_left{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP};
    const Case cases[] = {
        {"no CS_DBLCLKS", CS_HREDRAW | CS_VREDRAW, MouseButton::left, {100, 100}, 0ms, two_left},
        {"CS_DBLCLKS", CS_DBLCLKS, MouseButton::left, {101, 98}, 500ms,
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {"CS_DBLCLKS, right", CS_DBLCLKS, MouseButton::right, {100, 100}, 0ms,
         {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP}},
        {"CS_DBLCLKS, too far", CS_DBLCLKS, MouseButton::left, {103, 100}, 0ms, two_left},
        {"CS_DBLCLKS, too late", CS_DBLCLKS, MouseButton::left, {100, 100}, 501ms, two_left},
    };
    // A class's style is fixed when it is registered, so each case sets it before `start` and runs
    // in a new session.
    for (const Case &c : cases) {
        window_fixture::reset();
        script.class_style = c.class_style;
        start();
        session->click(window(), POINT{100, 100}, c.button);
        session->advance(c.after);
        session->click(window(), c.second, c.button);
        EXPECT_EQ(mouse_message_numbers(), c.messages) << c.name;
        session.reset();
    }
}

// The double click uses up both of its clicks. The third press, at the same point, therefore
// counts as a first click and arrives as WM_LBUTTONDOWN, not as a second WM_LBUTTONDBLCLK.
TEST_F(CoreMouseTest, AThirdQuickClickStartsANewDoubleClick)
{
    script.class_style = CS_DBLCLKS;
    start();
    session->double_click(window(), POINT{50, 50});
    session->click(window(), POINT{50, 50});
    EXPECT_EQ(mouse_message_numbers(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                                          WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(CoreMouseTest, WhileItsBoxIsOpenTheWindowTakesNoClicksAndKeepsItsSize)
{
    start();
    // The box is opened by the window's own program on this posted message, so the test settles
    // before it looks for the box.
    PostMessageA(window(), window_fixture::WM_TEST_BOX, 0, 0);
    session->settle();
    ASSERT_EQ(session->message_boxes().size(), 1u);
    EXPECT_FALSE(session->is_enabled(window()));

    session->click(window(), POINT{10, 10});
    session->double_click(window(), POINT{10, 10}, MouseButton::right);
    session->resize(window(), SIZE{300, 200});
    // Nothing was recorded for either button, and the client width is still 760 instead of the
    // requested 300.
    EXPECT_TRUE(mouse_events().empty());
    EXPECT_EQ(session->client_size(window()).cx, 760);

    session->press_ok();
    EXPECT_TRUE(session->is_enabled(window()));
    session->click(window(), POINT{10, 10});
    // Only the click made after the box closed is listed: the earlier ones were dropped, not
    // queued for the moment the window was enabled again.
    EXPECT_EQ(mouse_message_numbers(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

}  // namespace
