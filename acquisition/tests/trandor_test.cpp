// Trandor end to end: the program's own WinMain and dialog procedure, the real library on its
// test bus, and the test as the user.
#include "../resource.h"
#include "user_steps.h"

#include <candump.h>
#include <test_bus.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace std::chrono_literals;
using program_tests::data_frame;
using program_tests::sent_texts;
using w32layer::headless::Session;

// The order is that of the words in a reply: fields() returns texts in this order, and the
// expected lists below rely on it.
const int value_fields[] = {IDC_VALUE0, IDC_VALUE1, IDC_VALUE2, IDC_VALUE3};

// Packs four 16-bit words low byte first, the layout in which Trandor reads them back. For example
// 2048 is 0x0800 and travels as 00 08.
lorvex::Frame reply(int word0, int word1, int word2, int word3)
{
    auto low = [](int word) { return static_cast<std::uint8_t>(word & 0xFF); };
    auto high = [](int word) { return static_cast<std::uint8_t>(word >> 8); };
    return data_frame(0x1AF, {low(word0), high(word0), low(word1), high(word1), low(word2), high(word2),
                              low(word3), high(word3)});
}

// The box that follows every reply, as Trandor words it from data byte 0.
program_tests::ExpectedBox reply_box(int byte0)
{
    char text[32];
    std::snprintf(text, sizeof text, "Octet 0 re\xE7u : %02X", byte0);
    return {text, "Message"};
}

// Holds one running Trandor per test. A test calls start() for a normal opening, or launch() when
// it wants to set faults and look at the opening's boxes itself.
class TrandorTest : public ::testing::Test {
protected:
    // Starts Trandor on the test bus with `faults`; the boxes of its opening are left open.
    void launch(lorvex::test_bus::Faults faults = {})
    {
        // The environment and the faults must be in place before the Session exists, because
        // WinMain opens the link while the dialog is being initialised.
        setenv("LORVEX_BUS", "test", 1);
        lorvex::test_bus::reset(faults);
        trandor = std::make_unique<Session>(WinMain);
    }

    // Starts Trandor and closes its "Initialisation..." box.
    void start()
    {
        // The start messages wait behind this box: open_link returns only once it is closed, and
        // Q, A and P are sent after that.
        launch();
        program_tests::expect_boxes(*trandor, {{"Initialisation...", "Message"}});
    }

    std::vector<std::string> fields() const
    {
        std::vector<std::string> texts;
        for (int id : value_fields)
            texts.push_back(trandor->control_text(id));
        return texts;
    }

    std::unique_ptr<Session> trandor;
};

TEST_F(TrandorTest, SendsQAPOneMillisecondApart)
{
    // The second data byte is the letter's ASCII code: 0x51 for Q, 0x41 for A, 0x50 for P.
    start();
    program_tests::expect_sent_one_millisecond_apart(*trandor, {"01F#0151", "01F#0141", "01F#0150"});
}

TEST_F(TrandorTest, EachButtonSendsItsMessageAndPausesOneMillisecond)
{
    struct Case {
        int button;
        const char *frame;
    };
    // Switching on comes again after the two-byte request, because all sends share one record: the
    // one-byte frame must not carry a byte left from the longer one.
    const Case cases[] = {
        {IDC_SWITCH_ON, "51F#08"}, {IDC_SWITCH_OFF, "51F#00"}, {IDC_ACQUIRE, "12F#0161"}, {IDC_SWITCH_ON, "51F#08"},
    };
    start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frame);
        std::size_t before = lorvex::test_bus::sent().size();
        trandor->click_button(c.button);
        std::vector<lorvex::test_bus::SentFrame> sent = lorvex::test_bus::sent();
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(lorvex::candump_frame(sent.back().frame), c.frame);
        // The frame is stamped when it is sent and the pause follows it, so the clock stands
        // exactly 1 ms past the stamp.
        EXPECT_EQ(trandor->now() - sent.back().at, 1ms);
    }
}

TEST_F(TrandorTest, ShowsEachWordAsVoltsWithThreeDecimalsRoundedHalfAwayFromZero)
{
    struct Case {
        int word;
        const char *shown;
    };
    // The value is word * 10 / 4096. 4095 gives 9.99755, shown as 9.998, and 0xFFFF gives 159.998,
    // since nothing masks a word to 12 bits. 128 gives exactly 0.3125, the tie that tells rounding
    // away from zero (0.313) from rounding to even (0.312).
    const Case cases[] = {
        {0, "0.000"}, {2048, "5.000"}, {4095, "9.998"}, {0xFFFF, "159.998"}, {128, "0.313"}, {1, "0.002"},
    };
    const std::size_t n = std::size(cases);
    start();
    // Each case in turn takes each of the four words, so that every field shows every case.
    for (std::size_t i = 0; i < n; i++) {
        const Case *word[4];
        // With six cases, round 4 puts cases 4, 5, 0 and 1 into words 0 to 3.
        for (std::size_t k = 0; k < 4; k++)
            word[k] = &cases[(i + k) % n];
        lorvex::test_bus::inject(reply(word[0]->word, word[1]->word, word[2]->word, word[3]->word));
        trandor->settle();
        EXPECT_EQ(fields(), (std::vector<std::string>{word[0]->shown, word[1]->shown, word[2]->shown, word[3]->shown}));
        // Closing the box in each round keeps the next reply from being handled inside it. Byte 0
        // is the low byte of word 0, so 4095 announces FF and 2048 announces 00.
        program_tests::expect_boxes(*trandor, {reply_box(word[0]->word & 0xFF)});
    }
}

TEST_F(TrandorTest, AShortReplyStillRewritesAllFourFieldsFromTheRecord)
{
    start();
    // Text is typed into the fields first, so that one left untouched by the reply would still
    // show 12.
    for (int id : value_fields)
        trandor->type_text(id, "12");
    // The library fills the record's data past the length with 0.
    lorvex::test_bus::inject(data_frame(0x1AF, {0x80}));
    trandor->settle();
    EXPECT_EQ(fields(), (std::vector<std::string>{"0.313", "0.000", "0.000", "0.000"}));
    program_tests::expect_boxes(*trandor, {reply_box(0x80)});

    // Nonzero voltages go in first, so the empty frame that follows proves that no bytes of the
    // previous reply survive. Its different identifier also shows that Trandor takes any frame as
    // a reply.
    lorvex::test_bus::inject(reply(2048, 2048, 2048, 2048));
    trandor->settle();
    program_tests::expect_boxes(*trandor, {reply_box(0x00)});
    lorvex::test_bus::inject(data_frame(0x19F, {}));
    trandor->settle();
    EXPECT_EQ(fields(), (std::vector<std::string>{"0.000", "0.000", "0.000", "0.000"}));
    program_tests::expect_boxes(*trandor, {reply_box(0x00)});
}

TEST_F(TrandorTest, RaisesOneBoxPerReplyEvenWhileABoxIsOpen)
{
    start();
    lorvex::test_bus::inject(reply(0x2A, 0, 0, 0));
    lorvex::test_bus::inject(reply(0x7F, 0, 0, 0x800));
    trandor->settle();
    // The second reply is handled in the first box's loop: its fields, then its own box on top.
    std::vector<w32layer::headless::MessageBoxView> boxes = trandor->message_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, reply_box(0x2A).text);
    EXPECT_EQ(boxes[1].text, reply_box(0x7F).text);
    for (const auto &box : boxes) {
        EXPECT_EQ(box.owner, trandor->main_window());
        EXPECT_EQ(box.caption, "Message");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
    }
    // Word 3 is 0x800, or 2048, in the second reply only, so 5.000 proves that its fields were
    // written while the first box was still open.
    EXPECT_EQ(trandor->control_text(IDC_VALUE3), "5.000");
    // The boxes are nested calls: the first OK closes the upper one, and the second lets the
    // handler of the first reply return.
    trandor->press_ok();
    trandor->press_ok();
    EXPECT_TRUE(trandor->message_boxes().empty());
    EXPECT_EQ(lorvex::test_bus::calls().fetches, 2);
}

TEST_F(TrandorTest, OnlyQuitterEndsItAndReleasesOnce)
{
    start();
    // Quitting releases the link in on_quit and WM_DESTROY asks for it again; the guards in
    // release_driver and close_bus turn the second request into nothing.
    program_tests::expect_only_quit_ends(*trandor, IDC_QUIT);
}

TEST_F(TrandorTest, OpensLenientlyReportingEachFailureAndGoingOn)
{
    launch({.driver_load_fails = true, .open_fails = true});
    program_tests::expect_boxes(*trandor, {{"Erreur d'ouverture du dossier driver VxD", "Erreur"},
                                           {"Erreur d'ouverture du bus", "Erreur"},
                                           {"Initialisation...", "Message"}});
    // Both failures are merely reported under the lenient policy, so Q, A and P still go to the
    // library.
    EXPECT_EQ(lorvex::test_bus::calls().sends, 3);
    EXPECT_FALSE(trandor->finished());
}

TEST_F(TrandorTest, EndsWhenItCannotRegisterItsWindow)
{
    // A failed registration ends even the lenient opening: no "Initialisation..." box appears and
    // nothing is sent, yet the bus and the driver are given back once each.
    launch({.registration_fails = true});
    program_tests::expect_boxes(*trandor, {{"Peut pas enregistrer fen\xEAtre!", " "}});
    ASSERT_TRUE(trandor->finished());
    EXPECT_EQ(trandor->exit_code(), 0);
    lorvex::test_bus::Calls calls = lorvex::test_bus::calls();
    EXPECT_EQ(calls.sends, 0);
    EXPECT_EQ(calls.closes, 1);
    EXPECT_EQ(calls.driver_releases, 1);
}

}  // namespace
