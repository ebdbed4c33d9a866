// The program's record and the frame it stands for: the catalogue's identifier bytes, remote
// and extended frames, and what a received frame leaves in the record.
#include "candump.h"
#include "record_codec.h"

#include <gtest/gtest.h>

namespace {

using lorvex::Frame;
using lorvex::Record;

// A standard identifier fills the top 11 bits of bytes 1 and 2: 0x03E0 >> 5 is 0x01F, and bit 0x10
// of byte 2 marks a remote frame. With bit 0x04 of byte 4 set, bytes 1 to 4 hold 29 bits instead:
// 0xD5E6F784 >> 3 is 0x1ABCDEF0, and bit 0x02 of byte 4 marks remote.
TEST(RecordCodec, ReadsEachRecordAsItsFrame)
{
    struct Case {
        const char *name;
        Record record;
        const char *frame;   // as candump writes it, with E for extended
    };
    // Several cases carry noise that must not show in the frame. In the one with unread bits, 0xEF
    // leaves bit 0x10 clear and 0xF8 leaves bit 0x04 clear, so it is still a standard data frame.
    const Case cases[] = {
        {"initialisation", {2, 0x03, 0xE0, 0, 0, 0x01, 0x41}, "01F#0141"},
        {"output byte", {1, 0xA3, 0xE0, 0, 0, 0x08}, "51F#08"},
        {"input read", {2, 0x23, 0xE0, 0, 0, 0x01, 0x61}, "11F#0161"},
        {"acquisition", {2, 0x25, 0xE0, 0, 0, 0x01, 0x61}, "12F#0161"},
        {"output word", {8, 0xA7, 0xE0, 0, 0, 0xFF, 0x0F, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08},
         "53F#FF0F000800080008"},
        {"only the length's data bytes", {1, 0xA3, 0xE0, 0, 0, 0x55, 0x66, 0x77}, "51F#55"},
        {"empty", {0, 0xFF, 0xE0, 0, 0, 0x55}, "7FF#"},
        {"lowest identifier", {0, 0x00, 0x00}, "000#"},
        {"low bits of byte 1 and bytes 2, 3 unread", {1, 0x03, 0xEF, 0xAB, 0xF8, 0x01}, "01F#01"},
        {"standard remote", {2, 0x25, 0xF0, 0, 0, 0x01, 0x61}, "12F#R2"},
        {"extended", {3, 0xD5, 0xE6, 0xF7, 0x84, 1, 2, 3}, "1ABCDEF0#010203"},
        {"extended remote", {0, 0xD5, 0xE6, 0xF7, 0x86}, "1ABCDEF0#R"},
        {"extended, lowest", {8, 0, 0, 0, 0x04, 1, 2, 3, 4, 5, 6, 7, 8}, "00000000#0102030405060708"},
        {"extended, highest", {1, 0xFF, 0xFF, 0xFF, 0xFC, 0x99}, "1FFFFFFF#99"},
    };
    for (const Case &c : cases) {
        std::optional<Frame> frame = lorvex::record_to_frame(c.record);
        ASSERT_TRUE(frame) << c.name;
        EXPECT_EQ(lorvex::candump_frame(*frame), c.frame) << c.name;
    }
}

TEST(RecordCodec, ARemoteRecordCarriesNoData)
{
    std::optional<Frame> frame = lorvex::record_to_frame({2, 0x25, 0xF0, 0, 0, 0x01, 0x61});
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->rtr);
    EXPECT_EQ(frame->length, 2);
    // The length stays 2, but the record's 0x01 and 0x61 must not get into the frame.
    EXPECT_EQ(frame->data, (std::array<std::uint8_t, 8>{}));
}

TEST(RecordCodec, ALengthAboveEightIsNoFrame)
{
    // 9 is the first length past the limit. 16 has its low four bits at zero, so it would pass for
    // an empty frame if only those bits were looked at.
    for (std::uint8_t length : {9, 15, 16, 255}) {
        Record record{length, 0x03, 0xE0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
        EXPECT_FALSE(lorvex::record_to_frame(record)) << int(length);
    }
}

TEST(RecordCodec, FillsTheWholeRecordFromAReceivedFrame)
{
    auto frame = [](std::uint32_t id, bool extended, bool rtr, std::uint8_t length,
                    std::array<std::uint8_t, 8> data) {
        Frame f;
        f.id = id;
        f.extended = extended;
        f.rtr = rtr;
        f.length = length;
        f.data = data;
        return f;
    };
    struct Case {
        const char *name;
        Frame frame;
        Record record;
    };
    // This direction is more lenient about length: a received code of 12 stays in the record with
    // all eight data bytes, though record_to_frame would refuse that record. Elsewhere the bytes
    // past the length become zero, as with 0x66 and 0x77 after a length of 1.
    const Case cases[] = {
        {"acquisition reply", frame(0x1AF, false, false, 8, {0x33, 0x03, 0, 0, 0, 0, 0, 0}),
         {8, 0x35, 0xE0, 0, 0, 0x33, 0x03, 0, 0, 0, 0, 0, 0}},
        {"input reply", frame(0x19F, false, false, 1, {0x55}), {1, 0x33, 0xE0, 0, 0, 0x55}},
        {"data past the length zeroed", frame(0x19F, false, false, 1, {0x55, 0x66, 0x77, 1, 2, 3, 4, 5}),
         {1, 0x33, 0xE0, 0, 0, 0x55}},
        {"empty", frame(0x000, false, false, 0, {}), {0, 0, 0, 0, 0}},
        {"standard remote", frame(0x12F, false, true, 2, {}), {2, 0x25, 0xF0, 0, 0}},
        {"extended", frame(0x1ABCDEF0, true, false, 2, {0xAA, 0xBB}), {2, 0xD5, 0xE6, 0xF7, 0x84, 0xAA, 0xBB}},
        {"extended remote", frame(0x1FFFFFFF, true, true, 0, {}), {0, 0xFF, 0xFF, 0xFF, 0xFE}},
        {"length code above 8 keeps its eight bytes", frame(0x19F, false, false, 12, {1, 2, 3, 4, 5, 6, 7, 8}),
         {12, 0x33, 0xE0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lorvex::frame_to_record(c.frame), c.record) << c.name;
}

TEST(RecordCodec, ARecordMadeFromAFrameReadsBackAsThatFrame)
{
    for (std::uint32_t id : {0x000u, 0x01Fu, 0x1AFu, 0x7FFu}) {
        Frame frame;
        frame.id = id;
        frame.length = 3;
        frame.data = {9, 8, 7};
        EXPECT_EQ(lorvex::record_to_frame(lorvex::frame_to_record(frame)), frame) << id;
        frame.extended = true;
        // Moves the 11 bits to the top of a 29-bit identifier and fills the 18 below with
        // alternating bits, so a misplaced bit shows: 0x7FF becomes 0x1FFEAAAA.
        frame.id = id << 18 | 0x2AAAA;
        EXPECT_EQ(lorvex::record_to_frame(lorvex::frame_to_record(frame)), frame) << id;
    }
}

}  // namespace
