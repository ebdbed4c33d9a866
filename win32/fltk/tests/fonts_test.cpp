#include "fonts.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace w32layer::fltk;

TEST(FontsTest, BaseUnitsRoundTheAverageLetterWidthAsWindowsDoes)
{
    EXPECT_EQ(base_units_of({309, 13}).x, 6);  // 5.94
    EXPECT_EQ(base_units_of({334, 13}).x, 6);  // 6.42
    EXPECT_EQ(base_units_of({285, 11}).x, 5);  // 5.48
    EXPECT_EQ(base_units_of({286, 11}).x, 6);  // 5.5, rounded up
    EXPECT_EQ(base_units_of({334, 13}).y, 13);
}

TEST(FontsTest, TheSizeIsTheOneWhoseBaseUnitsComeNearestSixByThirteen)
{
    // The figures of Liberation Sans, as FLTK measures it.
    const std::map<int, FontMeasures> liberation_sans = {
        {8, {237, 10}}, {9, {285, 11}}, {10, {309, 13}}, {11, {334, 13}}, {12, {368, 14}}, {13, {397, 15}},
    };
    auto measure = [&](int size) { return liberation_sans.at(size); };
    constexpr w32layer::BaseUnits wanted{6, 13};
    EXPECT_EQ(closest_size(8, 13, wanted, measure), 10);  // 10 and 11 both give 6 x 13; 10 is nearer 6 wide
    EXPECT_EQ(closest_size(11, 13, wanted, measure), 11);
    EXPECT_EQ(closest_size(12, 13, wanted, measure), 12);
    EXPECT_EQ(closest_size(8, 13, {5, 11}, measure), 9);
}

TEST(FontsTest, NoSizeIsMeasuredPastTheOneThatCannotComeNearer)
{
    std::vector<int> measured;
    auto measure = [&](int size) {
        measured.push_back(size);
        return FontMeasures{size * 31.0, size + 3};  // 10 px: 6 x 13
    };
    EXPECT_EQ(closest_size(6, 24, {6, 13}, measure), 10);
    EXPECT_EQ(measured.back(), 11);  // 11 px is 7 x 14: past both, and further
}

}  // namespace
