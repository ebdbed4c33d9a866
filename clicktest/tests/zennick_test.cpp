// Zennick end to end: the program's own WinMain, window class and loop, the real library on
// its test bus, and the test as the user with the mouse.
#include "user_steps.h"

#include <candump.h>
#include <test_bus.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using program_tests::data_frame;
using program_tests::ExpectedBox;
using program_tests::expect_boxes;
using program_tests::sent_texts;
using w32layer::MouseButton;
using w32layer::headless::MessageBoxView;
using w32layer::headless::Session;

// The literal is split after \xE9 because a hex escape swallows every hex digit that follows, and
// the c of "criture" is one.
const char INSTRUCTIONS[] = "Bouton droit : \xE9" "criture      Bouton gauche : lecture";
const LONG INSTRUCTIONS_WIDTH = 52 * 8;  // 52 characters of the headless system font
const ExpectedBox ANNOUNCEMENT{"un message recu !!!", " "};
// Identifier, then data, in hex. The identifier is the top 11 bits of identifier bytes 0 and 1: 03
// E0 gives 0x03E0 >> 5 = 0x01F, and A3 E0 gives 0x51F. The data 0141 is 01 'A', 0150 is 01 'P'.
const std::vector<std::string> START{"01F#0141", "01F#0150", "51F#55"};
const char INPUT_READ[] = "11F#0161";
const char WRITE_FF[] = "51F#FF";

// The items bring their own leading spaces, so a message without data is shown as the bare prefix.
ExpectedBox reply(const std::string &items)
{
    return {"Donn\xE9" "e: " + items, " "};
}

class ZennickTest : public ::testing::Test {
protected:
    // The faults go in before the session is made, since Zennick opens its link while its window
    // is being created.
    void start(lorvex::test_bus::Faults faults = {})
    {
        setenv("LORVEX_BUS", "test", 1);
        lorvex::test_bus::reset(faults);
        zennick = std::make_unique<Session>(WinMain);
    }

    HWND window() const { return zennick->main_window(); }

    // Zennick ignores where a click falls; the middle is simply sure to be inside the client area.
    POINT middle() const
    {
        SIZE client = zennick->client_size(window());
        return POINT{client.cx / 2, client.cy / 2};
    }

    // What went out after the start messages.
    std::vector<std::string> sent_after_start() const
    {
        // Needs a successful opening: with fewer messages sent than START holds, the first
        // iterator would lie past the end.
        std::vector<std::string> sent = sent_texts();
        return std::vector<std::string>(sent.begin() + START.size(), sent.end());
    }

    // Gives the open boxes from the bottom up, the newest last. On the way it checks that each is
    // owned by the main window, which is what keeps that window disabled while a box is up.
    std::vector<std::string> box_texts() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxView &box : zennick->message_boxes()) {
            EXPECT_EQ(box.owner, window());
            EXPECT_EQ(box.caption, " ");
            texts.push_back(box.text);
        }
        return texts;
    }

    std::unique_ptr<Session> zennick;
};

TEST_F(ZennickTest, OpensItsWindowOfItsOwnClassVelmor)
{
    start();
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(zennick->message_boxes().empty());
    EXPECT_EQ(zennick->window_text(window()), "Lecture Ecriture QMX308");
    EXPECT_TRUE(zennick->is_enabled(window()));
    w32layer::headless::WindowClassView window_class = zennick->window_class(window());
    EXPECT_EQ(window_class.name, "Velmor");
    EXPECT_EQ(window_class.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
    // System icons, system cursors and stock brushes are shared, so asking for one again gives the
    // same handle and the handles can be compared directly.
    EXPECT_EQ(window_class.icon, LoadIconA(NULL, IDI_APPLICATION));
    EXPECT_EQ(window_class.cursor, LoadCursorA(NULL, IDC_ARROW));
    EXPECT_EQ(window_class.background, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

TEST_F(ZennickTest, SendsAAndPWithThePauseThenTheOutputByteWithout)
{
    start();
    EXPECT_EQ(sent_texts(), START);
    std::vector<lorvex::test_bus::SentFrame> sent = lorvex::test_bus::sent();
    ASSERT_EQ(sent.size(), 3u);
    // Each gap belongs to the message before it: the first is the pause after A, the second the
    // pause after P.
    EXPECT_EQ(sent[1].at - sent[0].at, 1ms);
    EXPECT_EQ(sent[2].at - sent[1].at, 1ms);
    EXPECT_EQ(zennick->now(), sent[2].at);  // no pause after the output byte
}

TEST_F(ZennickTest, EachClickSendsItsMessageAtOnce)
{
    struct Case {
        MouseButton button;
        const char *sent;
    };
    start();
    for (const Case &c : {Case{MouseButton::left, INPUT_READ}, Case{MouseButton::right, WRITE_FF}}) {
        // The time before the click must equal both the time of the send and the time afterwards,
        // so handling a click may not move the clock at all.
        std::chrono::microseconds clicked = zennick->now();
        zennick->click(window(), middle(), c.button);
        std::vector<lorvex::test_bus::SentFrame> sent = lorvex::test_bus::sent();
        EXPECT_EQ(lorvex::candump_frame(sent.back().frame), c.sent);
        EXPECT_EQ(sent.back().at, clicked);
        EXPECT_EQ(zennick->now(), clicked);  // and no pause after it
    }
    EXPECT_EQ(sent_after_start(), (std::vector<std::string>{INPUT_READ, WRITE_FF}));
}

TEST_F(ZennickTest, EachReplyIsAnnouncedThenFetchedAndShownByteByByte)
{
    struct Case {
        const char *name;
        lorvex::Frame frame;
        std::string items;
    };
    lorvex::Frame long_length = data_frame(0x19F, {1, 2, 3, 4, 5, 6, 7, 8});
    long_length.length = 12;  // a length code above 8 still carries 8 bytes
    const Case cases[] = {
        {"two bytes", data_frame(0x19F, {0x0A, 0xFF}), " 0A FF"},
        {"none", data_frame(0x19F, {}), ""},
        {"eight", data_frame(0x19F, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}), " 01 23 45 67 89 AB CD EF"},
        {"length above eight", long_length, " 01 02 03 04 05 06 07 08"},
    };
    start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The bus is not reset between the cases of this loop, so the counter keeps growing and
        // each case is measured from its own starting value.
        int fetches = lorvex::test_bus::calls().fetches;
        lorvex::test_bus::inject(c.frame);
        zennick->settle();
        EXPECT_EQ(box_texts(), std::vector<std::string>{ANNOUNCEMENT.text});
        EXPECT_EQ(lorvex::test_bus::calls().fetches, fetches);  // not fetched before the box is closed
        zennick->press_ok();
        EXPECT_EQ(lorvex::test_bus::calls().fetches, fetches + 1);
        // expect_boxes closes the reply as well as checking it, which is why the next case can
        // expect the announcement alone.
        expect_boxes(*zennick, {reply(c.items)});
    }
    // The prefix is 8 characters and eight items of 3 add 24, making 32, the longest reply there
    // is. With its terminator it exactly fills the 33 bytes of REPLY_SIZE.
    EXPECT_EQ(reply(" 01 23 45 67 89 AB CD EF").text.size(), 32u);
}

// Boxes close last in, first out, while messages are fetched first in, first out, so the replies
// cross over: the second notification shows 01, and the first, resumed after it, shows 02.
TEST_F(ZennickTest, TwoNotificationsStackTwoPairsEachFetchingWhenItsAnnouncementCloses)
{
    start();
    lorvex::test_bus::inject(data_frame(0x19F, {0x01}));
    lorvex::test_bus::inject(data_frame(0x19F, {0x02}));
    zennick->settle();
    // The second notification is handled inside the first box's loop: its box is on top.
    EXPECT_EQ(box_texts(), (std::vector<std::string>{ANNOUNCEMENT.text, ANNOUNCEMENT.text}));
    // Both handlers are still waiting in their first MessageBoxA, ahead of their fetch.
    EXPECT_EQ(lorvex::test_bus::calls().fetches, 0);

    // Closing the top one fetches the oldest message for the second notification.
    zennick->press_ok();
    EXPECT_EQ(box_texts(), (std::vector<std::string>{ANNOUNCEMENT.text, reply(" 01").text}));
    zennick->press_ok();
    EXPECT_EQ(box_texts(), (std::vector<std::string>{ANNOUNCEMENT.text}));
    // Closing a reply fetches nothing; the count stays at 1 until the lower announcement is closed
    // too.
    EXPECT_EQ(lorvex::test_bus::calls().fetches, 1);

    // Only now does the first notification's announcement return, and the message left for its
    // fetch is 02.
    zennick->press_ok();
    EXPECT_EQ(box_texts(), (std::vector<std::string>{reply(" 02").text}));
    zennick->press_ok();
    EXPECT_TRUE(zennick->message_boxes().empty());
    EXPECT_EQ(lorvex::test_bus::calls().fetches, 2);
}

// MessageBoxA disables its owner while it is open, so mouse input aimed at the main window never
// reaches the window procedure.
TEST_F(ZennickTest, AClickWhileABoxIsOpenSendsNothing)
{
    start();
    lorvex::test_bus::inject(data_frame(0x19F, {0x0A}));
    zennick->settle();
    ASSERT_EQ(zennick->message_boxes().size(), 1u);
    EXPECT_FALSE(zennick->is_enabled(window()));
    zennick->click(window(), middle());
    zennick->click(window(), middle(), MouseButton::right);
    zennick->double_click(window(), middle());
    EXPECT_TRUE(sent_after_start().empty());

    expect_boxes(*zennick, {ANNOUNCEMENT, reply(" 0A")});
    // The window takes clicks again once both boxes are closed. Exactly one message may have gone
    // out by then, which shows that the earlier clicks were dropped, not held back until the boxes
    // closed.
    zennick->click(window(), middle(), MouseButton::right);
    EXPECT_EQ(sent_after_start(), std::vector<std::string>{WRITE_FF});
}

// The window class has no CS_DBLCLKS style, so Windows reports both presses as WM_LBUTTONDOWN and
// never sends WM_LBUTTONDBLCLK. Adding that style would leave only one request per double click.
TEST_F(ZennickTest, ADoubleClickSendsTwoInputReadRequests)
{
    start();
    zennick->double_click(window(), middle());
    EXPECT_EQ(sent_after_start(), (std::vector<std::string>{INPUT_READ, INPUT_READ}));
}

TEST_F(ZennickTest, TheInstructionLineIsCentredInTheClientAreaWhateverItsSize)
{
    start();
    // The line is 416 pixels wide and 16 high. At 400 and 300 it is wider than the client area, so
    // its left edge is negative: (300 - 416) / 2 = -58, with the same amount cut off on the right.
    // The odd height 101 checks the rounding: (101 - 16) / 2 = 42.
    for (SIZE size : {zennick->client_size(window()), SIZE{400, 300}, SIZE{1000, 700}, SIZE{300, 101}}) {
        SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
        // CS_HREDRAW and CS_VREDRAW make a change of width or height invalidate the whole client
        // area, so the line is drawn afresh at the new centre.
        zennick->resize(window(), size);
        std::vector<w32layer::headless::DrawnTextView> texts = zennick->drawn_texts(window());
        ASSERT_EQ(texts.size(), 1u);  // the repaint erased the line drawn before
        EXPECT_EQ(texts[0].text, INSTRUCTIONS);
        EXPECT_EQ(texts[0].format, static_cast<UINT>(DT_SINGLELINE | DT_VCENTER | DT_CENTER));
        EXPECT_EQ(texts[0].rect.left, (size.cx - INSTRUCTIONS_WIDTH) / 2);
        EXPECT_EQ(texts[0].rect.right, texts[0].rect.left + INSTRUCTIONS_WIDTH);
        EXPECT_EQ(texts[0].rect.top, (size.cy - 16) / 2);
        EXPECT_EQ(texts[0].rect.bottom, texts[0].rect.top + 16);
    }
}

// The close box leads to WM_CLOSE, for which DefWindowProcA destroys the window. WM_DESTROY then
// releases the driver, closes the bus and posts the quit message, whose 0 WinMain returns.
TEST_F(ZennickTest, TheCloseBoxDestroysTheWindowReleasesOnceAndEndsWithZero)
{
    start();
    // Kept from before the close, so that IsWindow can be asked about this handle once the window
    // is gone.
    HWND closed = window();
    zennick->click_close_box();
    ASSERT_TRUE(zennick->finished());
    EXPECT_EQ(zennick->exit_code(), 0);
    EXPECT_FALSE(IsWindow(closed));
    lorvex::test_bus::Calls calls = lorvex::test_bus::calls();
    EXPECT_EQ(calls.closes, 1);
    EXPECT_EQ(calls.driver_releases, 1);
}

TEST_F(ZennickTest, AFailedOpeningShowsOneBoxSendsNothingAndEnds)
{
    struct Case {
        const char *name;
        lorvex::test_bus::Faults faults;
        const char *box;
        int opens, releases, closes;
    };
    // Only what was taken is given back. Without a driver nothing is opened or released; without a
    // bus the driver is released but there is nothing to close; without the registration both are
    // undone.
    const Case cases[] = {
        {"no driver", {.driver_load_fails = true}, "Peut pas ouvrir TRUVEL.VXD !", 0, 0, 0},
        {"no bus", {.open_fails = true}, "Peut pas ouvrir DEVICE DRIVER !", 1, 1, 0},
        {"no registration", {.registration_fails = true}, "Peut pas enregistrer fen\xEAtre!", 1, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start(c.faults);
        expect_boxes(*zennick, {{c.box, " "}});
        ASSERT_TRUE(zennick->finished());
        EXPECT_EQ(zennick->exit_code(), 0);
        // on_create returns as soon as open_link fails, ahead of its three sends.
        EXPECT_TRUE(sent_texts().empty());
        lorvex::test_bus::Calls calls = lorvex::test_bus::calls();
        EXPECT_EQ(calls.opens, c.opens);
        EXPECT_EQ(calls.driver_releases, c.releases);
        EXPECT_EQ(calls.closes, c.closes);
        // The failed program must be gone before the next start resets the bus and builds a new
        // session.
        zennick.reset();
    }
}

}  // namespace
