// Pelvik's dialog template and icon as compiled from its .rc.
#include "../resource.h"
#include "compiled_dialog.h"

#include <res_file.h>

#include <gtest/gtest.h>

namespace {

TEST(PelvikDialog, IsTheByteTestLayout)
{
    // "R\xE9" and "ception" are separate literals because a hexadecimal escape takes in every hex
    // digit after it, and c is one.
    program_tests::expect_dialog_layout(PELVIK_RES, IDD_BYTE_TEST, {
        "Test Bus CAN", 0x80CA00C0, 0, 0, 186, 117, {
            {1000, "BUTTON", "&Ecrire", 31, 78, 47, 16, 0x50010000},
            {1001, "BUTTON", "&Lire", 111, 55, 47, 15, 0x50010000},
            {1006, "STATIC", "", 109, 79, 49, 15, 0x50800201},
            {1007, "EDIT", "", 31, 54, 45, 13, 0x50812081},
            {1008, "BUTTON", "Emission", 13, 39, 77, 64, 0x50000007},
            {1009, "BUTTON", "R\xE9" "ception", 100, 38, 70, 64, 0x50000007},
        }});
}

TEST(PelvikDialog, HasOneIconImageOf32By32In16Colours)
{
    // An icon is compiled into two kinds of resource: a group that describes the images, and the
    // images themselves under numbers of their own.
    program_tests::CompiledResource group =
        program_tests::compiled_resource(PELVIK_RES, w32layer::resource_type_group_icon, IDI_PELVIK);
    // 0x040C is French (France).
    EXPECT_EQ(group.language, 0x040C);
    // The directory: reserved, type 1 (icon), one entry of width, height, colour count...
    ASSERT_EQ(group.data.size(), 6u + 14u);
    EXPECT_EQ(group.data[2], 1);
    EXPECT_EQ(group.data[4], 1);
    EXPECT_EQ(group.data[5], 0);
    EXPECT_EQ(group.data[6], 32);
    EXPECT_EQ(group.data[7], 32);
    EXPECT_EQ(group.data[8], 16);
    EXPECT_EQ(group.data[12], 4);  // bits a pixel
    // The entry's last two bytes hold the image's number, low byte first: 01 00 means 1.
    std::uint16_t image = static_cast<std::uint16_t>(group.data[18] | group.data[19] << 8);
    // The group would look right even if its image were absent, so the image is looked up too.
    EXPECT_NO_THROW(program_tests::compiled_resource(PELVIK_RES, w32layer::resource_type_icon, image));
}

}  // namespace
