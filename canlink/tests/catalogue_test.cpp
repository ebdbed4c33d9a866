/*
 * Compares built messages byte for byte with written-out records, then checks that a copy keeps
 * the target's tail, that words read back as they were stored, and that the length is capped.
 * Going through raw bytes means a field in the wrong place fails just as a wrong value does.
 */
#include "message_catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// This relies on the record having no gaps: padding would add bytes of no fixed value and shift
// the ones after it.
std::vector<int> bytes_of(const CanMessage &message)
{
    const BYTE *raw = reinterpret_cast<const BYTE *>(&message);
    return std::vector<int>(raw, raw + sizeof message);
}

struct CatalogueCase {
    const char *kind;
    CanMessage message;
    std::vector<int> bytes;
};

TEST(Catalogue, EveryKindIsTheWholeRecordWithItsBytes)
{
    // A row lists the length, four identifier bytes and eight data bytes. In the last row 0x0FFF
    // appears as FF 0F and 0x0800 as 00 08.
    const CatalogueCase cases[] = {
        {"initialisation A", initialisation_message('A'), {2, 0x03, 0xE0, 0, 0, 0x01, 0x41, 0, 0, 0, 0, 0, 0}},
        {"initialisation P", initialisation_message('P'), {2, 0x03, 0xE0, 0, 0, 0x01, 0x50, 0, 0, 0, 0, 0, 0}},
        {"initialisation Q", initialisation_message('Q'), {2, 0x03, 0xE0, 0, 0, 0x01, 0x51, 0, 0, 0, 0, 0, 0}},
        {"output byte", output_byte_message(0x08), {1, 0xA3, 0xE0, 0, 0, 0x08, 0, 0, 0, 0, 0, 0, 0}},
        {"input read", input_read_request(), {2, 0x23, 0xE0, 0, 0, 0x01, 0x61, 0, 0, 0, 0, 0, 0}},
        {"acquisition", acquisition_request(), {2, 0x25, 0xE0, 0, 0, 0x01, 0x61, 0, 0, 0, 0, 0, 0}},
        {"output word", output_word_message(0x0FFF, 0x0800, 0x0800, 0x0800),
         {8, 0xA7, 0xE0, 0, 0, 0xFF, 0x0F, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08}},
    };
    for (const CatalogueCase &c : cases)
        EXPECT_EQ(bytes_of(c.message), c.bytes) << c.kind;
}

TEST(Catalogue, WriteSignificantKeepsTheDataBytesPastTheLength)
{
    CanMessage record;
    // The fill tells kept bytes from copied ones: the message holds 0 in its seven unused data
    // bytes, and none of those zeros may arrive.
    std::memset(&record, 0xAA, sizeof record);
    CanMessage message = output_byte_message(0x55);
    write_significant(&record, &message);
    EXPECT_EQ(bytes_of(record),
              (std::vector<int>{1, 0xA3, 0xE0, 0, 0, 0x55, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}));
}

TEST(Record, WordsAreLittleEndianAndUnsigned)
{
    // 0xFFFF must come back as 255 + 256 * 255 = 65535, not as -1.
    CanMessage record = output_word_message(0x0000, 0x0800, 0x0FFF, 0xFFFF);
    EXPECT_EQ(message_word(&record, 0), 0x0000);
    EXPECT_EQ(message_word(&record, 1), 0x0800);
    EXPECT_EQ(message_word(&record, 2), 0x0FFF);
    EXPECT_EQ(message_word(&record, 3), 0xFFFF);
}

TEST(Record, NoReaderGoesPastTheEightDataBytes)
{
    CanMessage record = {};
    // 8 and 9 lie on either side of the cap, and 255 is the largest value the length byte can
    // hold.
    for (int length : {0, 1, 8, 9, 200, 255}) {
        record.length = static_cast<BYTE>(length);
        EXPECT_EQ(significant_length(&record), length > 8 ? 8 : length) << length;
    }
}

}  // namespace
