// Pelvik end to end: the program's own WinMain and dialog procedure, the real library on its
// test bus, and the test as the user.
#include "../resource.h"
#include "user_steps.h"

#include <candump.h>
#include <test_bus.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

using namespace std::chrono_literals;
using program_tests::data_frame;
using program_tests::sent_texts;
using w32layer::headless::Modifier;
using w32layer::headless::Session;

// Runs Pelvik on the test bus. Tests drive it through retype() and press() as the user, and
// through receive() as the module.
class PelvikTest : public ::testing::Test {
protected:
    void start(lorvex::test_bus::Faults faults = {})
    {
        // The bus choice and the faults come before the Session, because WinMain opens the link as
        // it starts.
        setenv("LORVEX_BUS", "test", 1);
        lorvex::test_bus::reset(faults);
        pelvik = std::make_unique<Session>(WinMain);
    }

    // Empties the value field, then types `text` into it.
    void retype(const std::string &text)
    {
        // Eight backspaces are more than the longest text these tests leave in the field, and
        // extra ones do nothing.
        pelvik->type_text(IDC_VALUE, std::string(8, '\b') + text);
    }

    // Presses `button` and returns what it sent, checking that it sent one frame and did not pause.
    std::string press(int button)
    {
        std::size_t before = lorvex::test_bus::sent().size();
        pelvik->click_button(button);
        std::vector<lorvex::test_bus::SentFrame> sent = lorvex::test_bus::sent();
        // ADD_FAILURE does not leave the function, so the explicit return keeps back() from being
        // called on an empty list.
        if (sent.size() != before + 1) {
            ADD_FAILURE() << "expected one frame, " << sent.size() - before << " sent";
            return "";
        }
        // Write and read send without the 1 ms pause used at the start, so the clock must not have
        // moved since the frame.
        EXPECT_EQ(pelvik->now(), sent.back().at) << "no pause after this send";
        return lorvex::candump_frame(sent.back().frame);
    }

    void receive(const lorvex::Frame &frame)
    {
        lorvex::test_bus::inject(frame);
        // The notification is a posted message; settling lets Pelvik handle it before the test
        // looks at the display.
        pelvik->settle();
    }

    std::unique_ptr<Session> pelvik;
};

TEST_F(PelvikTest, StartsWithAThenPOneMillisecondApartAndNoBox)
{
    start();
    EXPECT_TRUE(pelvik->message_boxes().empty());
    program_tests::expect_sent_one_millisecond_apart(*pelvik, {"01F#0141", "01F#0150"});
}

TEST_F(PelvikTest, EcrireSendsTheLowEightBitsOfTheFirstThreeTypedCharacters)
{
    struct Case {
        const char *typed;
        const char *frame;
    };
    // The conversion sees three characters and keeps 8 bits: 300 is 0x12C and sends 2C, 256 is
    // 0x100 and sends 00. "0042" is cut to "004" and sends 04, and an empty field converts to 0.
    const Case cases[] = {
        {"255", "51F#FF"}, {"256", "51F#00"}, {"300", "51F#2C"}, {"", "51F#00"},
        {"7", "51F#07"},   {"1234", "51F#7B"},  // 123: the fourth character stays in the field
        {"0042", "51F#04"},
    };
    start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        retype(c.typed);
        EXPECT_EQ(pelvik->control_text(IDC_VALUE), c.typed);
        EXPECT_EQ(press(IDC_WRITE), c.frame);
    }
}

TEST_F(PelvikTest, LireSendsTheInputReadRequest)
{
    start();
    EXPECT_EQ(press(IDC_READ), "11F#0161");
}

TEST_F(PelvikTest, ShowsEachReplyAsHexadecimalBytesEachWithABlank)
{
    struct Case {
        lorvex::Frame reply;
        const char *shown;
    };
    // The cases run in one session, so each text must replace the one before, and the empty reply
    // must clear the field. The last identifier, 0x000, shows that Pelvik displays a frame
    // whatever its identifier.
    const Case cases[] = {
        {data_frame(0x19F, {0x0A, 0xFF}), "0A FF "},
        {data_frame(0x19F, {}), ""},
        {data_frame(0x1AF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}), "01 23 45 67 89 AB CD EF "},
        {data_frame(0x000, {0x5A}), "5A "},
    };
    start();
    for (const Case &c : cases) {
        receive(c.reply);
        EXPECT_EQ(pelvik->control_text(IDC_REPLY), c.shown) << lorvex::candump_frame(c.reply);
    }
    // One fetch for each of the four notifications.
    EXPECT_EQ(lorvex::test_bus::calls().fetches, 4);
    EXPECT_TRUE(pelvik->message_boxes().empty());
}

TEST_F(PelvikTest, AReceivedLengthAboveEightShowsTheEightBytesOfTheRecord)
{
    start();
    lorvex::Frame reply = data_frame(0x19F, {1, 2, 3, 4, 5, 6, 7, 8});
    for (std::uint8_t length : {9, 15, 255}) {
        SCOPED_TRACE(int{length});
        reply.length = length;
        // The empty frame blanks the field first; otherwise the text from the previous length
        // would pass for the new one.
        receive(data_frame(0x19F, {}));
        receive(reply);
        // Pelvik's text buffer has room for exactly eight bytes of three characters plus the
        // terminator, so the display loop has to stop at eight whatever length arrives.
        EXPECT_EQ(pelvik->control_text(IDC_REPLY), "01 02 03 04 05 06 07 08 ");
    }
}

TEST_F(PelvikTest, TypingLettersOrPressingEnterSendsAndChangesNothing)
{
    start();
    // A known reply is put on display first, so that an unwanted change to it would show.
    receive(data_frame(0x19F, {0x0A, 0xFF}));
    std::size_t sent = lorvex::test_bus::sent().size();
    // The letters e and l are the buttons' access keys; without Alt they must neither press a
    // button nor enter the field, which keeps only the digits.
    pelvik->type_text(IDC_VALUE, "1e2l-a ");
    EXPECT_EQ(pelvik->control_text(IDC_VALUE), "12");
    pelvik->press_key(VK_RETURN);
    pelvik->press_key('E');
    EXPECT_EQ(lorvex::test_bus::sent().size(), sent);
    EXPECT_EQ(pelvik->control_text(IDC_VALUE), "12");
    EXPECT_EQ(pelvik->control_text(IDC_REPLY), "0A FF ");
    EXPECT_FALSE(pelvik->finished());
}

TEST_F(PelvikTest, AltEAndAltLPressTheButtons)
{
    start();
    retype("300");
    pelvik->press_key('E', Modifier::alt);
    pelvik->press_key('L', Modifier::alt);
    EXPECT_EQ(sent_texts(), (std::vector<std::string>{"01F#0141", "01F#0150", "51F#2C", "11F#0161"}));
    // The access keys press the buttons without taking the focus from the value field, so the user
    // can go on typing.
    EXPECT_EQ(pelvik->focus(), GetDlgItem(pelvik->main_window(), IDC_VALUE));
}

TEST_F(PelvikTest, EscAndTheCloseBoxReleaseTheDriverCloseTheBusAndEndIt)
{
    // Both ways out reach the dialog procedure as IDCANCEL and must have the same effect.
    for (bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "close box");
        start();
        if (esc)
            pelvik->press_key(VK_ESCAPE);
        else
            pelvik->click_close_box();
        ASSERT_TRUE(pelvik->finished());
        EXPECT_EQ(pelvik->exit_code(), 0);
        lorvex::test_bus::Calls calls = lorvex::test_bus::calls();
        EXPECT_EQ(calls.driver_releases, 1);
        EXPECT_EQ(calls.closes, 1);
        // The finished session is destroyed before the next start() resets the test bus.
        pelvik.reset();
    }
}

TEST_F(PelvikTest, AFailedOpeningGivesOneBoxAndEndsIt)
{
    struct Case {
        lorvex::test_bus::Faults faults;
        const char *box;
        int opens, releases, closes;
    };
    // The counts follow how far the strict opening got. Without a driver the bus is never opened;
    // a failed open gives back the driver but owes no close; a failed registration undoes both.
    const Case cases[] = {
        {{.driver_load_fails = true}, "Peut pas ouvrir TRUVEL.VXD !", 0, 0, 0},
        {{.open_fails = true}, "Peut pas ouvrir DEVICE DRIVER !", 1, 1, 0},
        {{.registration_fails = true}, "Peut pas enregistrer fen\xEAtre!", 1, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        start(c.faults);
        program_tests::expect_boxes(*pelvik, {{c.box, " "}});
        ASSERT_TRUE(pelvik->finished());
        EXPECT_EQ(pelvik->exit_code(), 0);
        lorvex::test_bus::Calls calls = lorvex::test_bus::calls();
        EXPECT_EQ(calls.opens, c.opens);
        EXPECT_EQ(calls.driver_releases, c.releases);
        EXPECT_EQ(calls.closes, c.closes);
        // No start message goes out, since on_init returns as soon as open_link fails.
        EXPECT_EQ(calls.sends, 0);
        pelvik.reset();
    }
}

// The drawing the icon was made from: 32 rows of 32 colour digits or '.' for transparent.
std::vector<std::uint32_t> drawn_icon()
{
    // The standard 16 colours, as 0xRRGGBB.
    const std::uint32_t palette[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    std::ifstream drawing(PELVIK_ICON_DRAWING);
    std::vector<std::uint32_t> pixels;
    for (std::string line; std::getline(drawing, line);) {
        if (line.starts_with('#'))
            continue;
        // Each digit is a hexadecimal palette index made opaque by the top byte: C is entry 12,
        // blue, and becomes 0xFF0000FF. A dot becomes 0, fully transparent.
        for (char c : line)
            pixels.push_back(c == '.' ? 0 : 0xFF000000 | palette[std::stoi(std::string(1, c), nullptr, 16)]);
    }
    return pixels;
}

TEST_F(PelvikTest, ShowsItsOwnIconAsTheLargeIcon)
{
    start();
    std::optional<w32layer::headless::IconView> icon = pelvik->window_icon(pelvik->main_window(), ICON_BIG);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 32);
    EXPECT_EQ(icon->height, 32);
    std::vector<std::uint32_t> drawn = drawn_icon();
    // Checking the size first makes a drawing that could not be read fail here, not as a long list
    // of differing pixels.
    ASSERT_EQ(drawn.size(), 32u * 32u);
    EXPECT_EQ(icon->pixels, drawn);
    // Pelvik sets ICON_BIG alone, so the window has no small icon.
    EXPECT_FALSE(pelvik->window_icon(pelvik->main_window(), ICON_SMALL));
}

}  // namespace
