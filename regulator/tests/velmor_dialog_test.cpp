// Velmor's dialog template as compiled from its .rc: every control where it must be.
#include "../resource.h"
#include "compiled_dialog.h"

#include <gtest/gtest.h>

namespace {

struct Control {
    int id;
    const char *window_class;
    const char *text;
    int x, y, cx, cy;
    std::uint32_t style;
};

TEST(VelmorDialog, IsTheRegulatorLayout)
{
    program_tests::CompiledDialog compiled = program_tests::compiled_dialog(VELMOR_RES, IDD_REGULATOR);
    const w32layer::DialogTemplate &dialog = compiled.dialog;
    EXPECT_EQ(compiled.language, 0x040C);   // French
    EXPECT_EQ(dialog.caption, "BUS CAN");
    EXPECT_EQ(dialog.style, 0x80C800C0u);
    EXPECT_EQ((std::vector<int>{dialog.x, dialog.y, dialog.cx, dialog.cy}), (std::vector<int>{0, 0, 141, 42}));
    EXPECT_EQ(dialog.point_size, 8);
    EXPECT_EQ(dialog.font_name, "MS Sans Serif");

    const Control controls[] = {
        {1001, "BUTTON", "Quitter", 93, 22, 38, 10, 0x50010000},
        {1005, "BUTTON", "regulation", 93, 7, 38, 11, 0x50010000},
        {1006, "EDIT", "", 41, 7, 45, 13, 0x50810080},
        {1007, "EDIT", "", 40, 23, 45, 12, 0x50810080},
        {0xFFFF, "STATIC", "consigne", 4, 9, 30, 8, 0x50020000},
        {0xFFFF, "STATIC", "T\xB0 courante", 3, 24, 34, 8, 0x50020000},
    };
    ASSERT_EQ(dialog.items.size(), std::size(controls));
    for (std::size_t i = 0; i < std::size(controls); i++) {
        const Control &c = controls[i];
        const w32layer::DialogItemTemplate &item = dialog.items[i];
        SCOPED_TRACE(c.text);
        EXPECT_EQ(item.id, c.id);
        EXPECT_EQ(item.window_class, c.window_class);
        EXPECT_EQ(item.text, c.text);
        EXPECT_EQ((std::vector<int>{item.x, item.y, item.cx, item.cy}), (std::vector<int>{c.x, c.y, c.cx, c.cy}));
        EXPECT_EQ(item.style, c.style);
    }
}

}  // namespace
