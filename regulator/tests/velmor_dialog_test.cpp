// Velmor's dialog template as compiled from its .rc: every control where it must be.
#include "../resource.h"
#include "compiled_dialog.h"

#include <gtest/gtest.h>

namespace {

TEST(VelmorDialog, IsTheRegulatorLayout)
{
    program_tests::expect_dialog_layout(VELMOR_RES, IDD_REGULATOR, {
        "BUS CAN", 0x80C800C0, 0, 0, 141, 42, {
            {1001, "BUTTON", "Quitter", 93, 22, 38, 10, 0x50010000},
            {1005, "BUTTON", "regulation", 93, 7, 38, 11, 0x50010000},
            {1006, "EDIT", "", 41, 7, 45, 13, 0x50810080},
            {1007, "EDIT", "", 40, 23, 45, 12, 0x50810080},
            {0xFFFF, "STATIC", "consigne", 4, 9, 30, 8, 0x50020000},
            {0xFFFF, "STATIC", "T\xB0 courante", 3, 24, 34, 8, 0x50020000},
        }});
}

}  // namespace
