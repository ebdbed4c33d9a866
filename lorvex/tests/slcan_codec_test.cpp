// The slcan codec: the lines sent for every kind of frame, and what the adapter's byte stream
// gives, including the lines that must never become frames.
#include "candump.h"
#include "test_frames.h"
#include "slcan_codec.h"

#include <gtest/gtest.h>

namespace {

using lorvex::Frame;
using program_tests::any_frame;
using lorvex::slcan::Answer;
using lorvex::slcan::LineReader;
using lorvex::slcan::Received;

// Flattens what the reader gave into one string, frames in candump form and answers as words. A
// space follows every item, the last too, so "\r\a" gives "done refused " and nothing gives "".
std::string shown(const std::vector<Received> &received)
{
    std::string text;
    for (const Received &item : received) {
        if (const Frame *f = std::get_if<Frame>(&item))
            text += lorvex::candump_frame(*f);
        else
            text += std::get<Answer>(item) == Answer::done ? "done" : std::get<Answer>(item) == Answer::sent ? "sent" : "refused";
        text += ' ';
    }
    return text;
}

TEST(SlcanCodec, EachKindOfFrameGoesOutAsItsLineAndComesBackTheSame)
{
    struct Case {
        Frame frame;
        const char *line;
    };
    // Lower-case letters take a 3-digit identifier, upper-case ones 8 digits. A remote request (r,
    // R) carries its length but no data, so length 2 gives "r7FF2".
    const Case cases[] = {
        {any_frame(0x12F, false, false, {0x01, 0x61}), "t12F20161\r"},
        {any_frame(0x53F, false, false, {0xFF, 0x0F, 0, 8, 0, 8, 0, 8}), "t53F8FF0F000800080008\r"},
        {any_frame(0x000, false, false, {}), "t0000\r"},
        {any_frame(0x7FF, false, true, {}, 2), "r7FF2\r"},
        {any_frame(0x1ABCDEF0, true, false, {0x11}), "T1ABCDEF0111\r"},
        {any_frame(0x1FFFFFFF, true, true, {}, 8), "R1FFFFFFF8\r"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lorvex::slcan::encode(c.frame), c.line);
        std::string line = c.line;
        // decode() takes the line without its CR, which encode() does add.
        EXPECT_EQ(lorvex::slcan::decode(line.substr(0, line.size() - 1)), c.frame) << c.line;
    }
}

TEST(SlcanCodec, ReadsLowerCaseHexAndDropsTheAdaptersTimestamp)
{
    EXPECT_EQ(lorvex::slcan::decode("t1af2abcd"), any_frame(0x1AF, false, false, {0xAB, 0xCD}));
    // Length 2 needs four data digits, ABCD; the four left over are the timestamp. In the next
    // line the length is 0, so EA60 is the timestamp at once.
    EXPECT_EQ(lorvex::slcan::decode("t1AF2ABCD1234"), any_frame(0x1AF, false, false, {0xAB, 0xCD}));
    EXPECT_EQ(lorvex::slcan::decode("r12F0EA60"), any_frame(0x12F, false, true, {}));
}

TEST(SlcanCodec, MalformedLinesAreNoFrame)
{
    // After the data either nothing or exactly four timestamp digits may follow, so one or three
    // left over spoil the line.
    const char *lines[] = {
        "t12G20161",          // bad hex in the id
        "t12F201X1",          // bad hex in the data
        "t12F90000000000000000",   // length 9
        "t12F2016",           // short: a digit missing
        "t12F201611",         // overlong by one
        "t12F20161123",       // overlong by three: no timestamp
        "t800",               // standard id above 0x7FF
        "T2000000000",        // extended id above 29 bits
        "t12",                // no length
        "T1ABC1",             // extended id too short
        "x12F20161",          // no such frame letter
        "V1013",              // an answer the library never asks for
    };
    for (const char *line : lines)
        EXPECT_EQ(lorvex::slcan::decode(line), std::nullopt) << line;
}

TEST(SlcanCodec, TheReaderKeepsPartialLinesAndTellsAnswersFromFrames)
{
    LineReader reader;
    EXPECT_EQ(shown(reader.feed("\r\a")), "done refused ");
    // One frame cut over three feeds: 3, 11 and 2 data digits make the 16 that length 8 needs.
    // Nothing may come out before the CR.
    EXPECT_EQ(shown(reader.feed("t1AF8330")), "");
    EXPECT_EQ(shown(reader.feed("30000000000")), "");
    // z and Z are the adapter's answers to a sent frame, standard and extended, and both read as
    // "sent".
    EXPECT_EQ(shown(reader.feed("00\rz\rZ\r")), "1AF#3303000000000000 sent sent ");
    EXPECT_EQ(shown(reader.feed("t0011")), "");
    // The LF after the CR must give neither an answer nor a malformed line, as the count of 0
    // below confirms.
    EXPECT_EQ(shown(reader.feed("55\r\n")), "001#55 ");
    EXPECT_EQ(reader.malformed(), 0u);
}

TEST(SlcanCodec, GarbageIsDroppedAndCountedAndTheNextGoodLineStillComes)
{
    struct Case {
        const char *name;
        std::string bytes;
        std::size_t malformed;
    };
    // A line counts once however long it is, so 1000 digits give 1. The noise is built with an
    // explicit length of 5 because its last byte is a NUL, at which a plain C string would end.
    const Case cases[] = {
        {"bad hex", "t12F2ZZ61\r", 1},
        {"length 9", "t12F9000000000000000000\r", 1},
        {"short", "t12F201\r", 1},
        {"missing CR: two lines run together", "t12F20161t12F20161\r", 1},
        {"endless line", std::string(1000, '7') + "\r", 1},
        {"binary noise", std::string("\x01\xFF\x80t\x00", 5) + "\r", 1},
        {"a refusal breaks a line", "t12F2\a", 1},
        {"several", "x\ry\rt\r", 3},
    };
    for (const Case &c : cases) {
        LineReader reader;
        std::vector<Received> received = reader.feed(c.bytes);
        // Only frames are ruled out here; a refusal among the bytes may still come through as an
        // answer.
        for (const Received &item : received)
            EXPECT_FALSE(std::holds_alternative<Frame>(item)) << c.name;
        EXPECT_EQ(reader.malformed(), c.malformed) << c.name;
        // The same reader gets the good line, so leftovers of the garbage in its buffer would
        // spoil it.
        EXPECT_EQ(shown(reader.feed("t12F20161\r")), "12F#0161 ") << c.name;
    }
}

}  // namespace
