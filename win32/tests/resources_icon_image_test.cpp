/*
 * Checks the two steps of showing an icon: pick_icon_image chooses an image id from a group's
 * directory, and decode_icon_image turns that image's bytes into pixels. Both report refusal
 * through an empty optional and an error text. The inputs are built by hand, small enough to work
 * out each expected pixel on paper.
 */
#include "icon_image.h"

#include "resources_test_support.h"

#include <gtest/gtest.h>

namespace w32layer {
namespace {

using test::Bytes;
using test::icon_bitmap_header;
using test::icon_group_entry;

// Pixels are 0xAARRGGBB; this is the full alpha byte, to be combined with a colour.
constexpr std::uint32_t opaque = 0xFF000000;

TEST(ResourcesIconImage, PicksTheNearestSizeThenTheMostColours)
{
    Bytes group;
    // The group's header: a zero word, type 1 for icons, then the number of entries.
    group.u16(0).u16(1).u16(4);
    icon_group_entry(group, 16, 4, 1);
    icon_group_entry(group, 32, 4, 2);
    icon_group_entry(group, 32, 8, 3);
    icon_group_entry(group, 0, 32, 4);  // 256 x 256
    std::string error;
    // Ids 2 and 3 both match 32 x 32, and the 8-bit image wins over the 4-bit one.
    EXPECT_EQ(pick_icon_image(group.data, 32, 32, error), std::optional<std::uint16_t>(3)) << error;
    EXPECT_EQ(pick_icon_image(group.data, 16, 16, error), std::optional<std::uint16_t>(1));
    // 256 is 56 away from 200 and 32 is 168 away. The stored size byte 0 must be read as 256 for
    // this to work: as a plain 0 it would be 200 away and lose.
    EXPECT_EQ(pick_icon_image(group.data, 200, 200, error), std::optional<std::uint16_t>(4));
}

TEST(ResourcesIconImage, RefusesAMalformedGroup)
{
    std::string error;
    Bytes cut;
    // Two entries are announced and one follows; entries count from 0, so the error names entry 1.
    cut.u16(0).u16(1).u16(2);
    icon_group_entry(cut, 32, 4, 1);  // the second entry is missing
    EXPECT_FALSE(pick_icon_image(cut.data, 32, 32, error));
    EXPECT_NE(error.find("entry 1"), std::string::npos) << error;
    Bytes cursor;
    // Type 2 marks a cursor group, refused even though its entry is complete.
    cursor.u16(0).u16(2).u16(1);
    icon_group_entry(cursor, 32, 4, 1);
    EXPECT_FALSE(pick_icon_image(cursor.data, 32, 32, error));
    Bytes empty;
    empty.u16(0).u16(1).u16(0);
    EXPECT_FALSE(pick_icon_image(empty.data, 32, 32, error));
}

// A 2 x 2 image of 4 bits a pixel: top row red, blue; bottom row white, transparent.
TEST(ResourcesIconImage, DecodesAPaletteImageBottomUpWithItsMask)
{
    Bytes b = icon_bitmap_header(2, 2, 4);
    for (int i = 0; i < 16; i++) {
        // Red falls as blue rises, so a swap of the two channels would show: index 15 has blue 15
        // * 16 = 240 and red 255 - 240 = 15.
        std::uint8_t level = static_cast<std::uint8_t>(i * 16);
        b.u8(level).u8(0).u8(static_cast<std::uint8_t>(255 - level)).u8(0);  // blue, green, red
    }
    // The high four bits are the left pixel. Two pixels fill one byte, and each row is padded to 4
    // bytes, in the mask too.
    b.u8(0x0F).u8(0).u8(0).u8(0);   // bottom row: index 0, then 15 (masked)
    b.u8(0xF0).u8(0).u8(0).u8(0);   // top row: index 15, then 0
    b.u8(0x40).u8(0).u8(0).u8(0);   // bottom mask: the second pixel transparent
    b.u8(0x00).u8(0).u8(0).u8(0);   // top mask
    std::string error;
    std::optional<IconImage> image = decode_icon_image(b.data, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    // Index 0 is red 255, blue 0; index 15 is red 15, blue 240.
    const std::vector<std::uint32_t> expected = {opaque | 0x0F00F0, opaque | 0xFF0000, opaque | 0xFF0000, 0};
    // Pixels are listed from the top row down, although the bottom row is stored first. A masked
    // pixel is 0 as a whole, not just without alpha.
    EXPECT_EQ(image->pixels, expected);
}

TEST(ResourcesIconImage, Decodes32BitImagesByAlphaOrElseByMask)
{
    // Builds one pixel whose mask bit says transparent, so only the alpha byte decides which rule
    // applies.
    auto image_of = [](std::uint8_t alpha) {
        Bytes b = icon_bitmap_header(1, 1, 32);
        b.u8(0x30).u8(0x20).u8(0x10).u8(alpha);  // blue, green, red, alpha
        b.u8(0x80).u8(0).u8(0).u8(0);            // masked
        std::string error;
        return decode_icon_image(b.data, error);
    };
    ASSERT_TRUE(image_of(0x7F));
    // With alpha present the mask is ignored, and the colour is kept as stored, not scaled by the
    // alpha.
    EXPECT_EQ(image_of(0x7F)->pixels, std::vector<std::uint32_t>{0x7F102030});
    // With no alpha in the image the mask decides, giving 0 rather than 0x00102030.
    EXPECT_EQ(image_of(0)->pixels, std::vector<std::uint32_t>{0});
}

TEST(ResourcesIconImage, RefusesWhatItCannotShow)
{
    std::string error;
    Bytes png;
    png.u8(0x89).u8('P').u8('N').u8('G').u32(0).u32(0);
    EXPECT_FALSE(decode_icon_image(png.data, error));
    EXPECT_NE(error.find("PNG"), std::string::npos) << error;

    Bytes cut = icon_bitmap_header(32, 32, 4);
    // At 4 bits a 32 x 32 image needs 64 bytes of palette, 512 of pixels and 128 of mask; only 4
    // follow the header.
    cut.u32(0);  // a palette, pixels and mask should follow
    EXPECT_FALSE(decode_icon_image(cut.data, error));
    EXPECT_NE(error.find("past the end"), std::string::npos) << error;

    Bytes compressed;
    // A full 40-byte header that is valid but for its compression field, which is 2 instead of 0.
    compressed.u32(40).u32(2).u32(4).u16(1).u16(4).u32(2).u32(0).u32(0).u32(0).u32(0).u32(0);
    EXPECT_FALSE(decode_icon_image(compressed.data, error));

    EXPECT_FALSE(decode_icon_image(icon_bitmap_header(1, 1, 4, 17).data, error));  // 17 colours for 4 bits
    EXPECT_FALSE(decode_icon_image(icon_bitmap_header(0, 1, 4).data, error));
}

}  // namespace
}  // namespace w32layer
