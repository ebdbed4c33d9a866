// Trandor's dialog template as compiled from its .rc: every control where it must be.
#include "../resource.h"
#include "compiled_dialog.h"

#include <gtest/gtest.h>

namespace {

TEST(TrandorDialog, IsTheAcquisitionLayout)
{
    // Each row gives identifier, class, text, position, size and style. The rows with 0xFFFF are
    // labels and the frame, which the dialog procedure never addresses by number.
    program_tests::expect_dialog_layout(TRANDOR_RES, IDD_ACQUISITION, {
        "Dialog", 0x80C800C0, 0, 0, 270, 150, {
            {0xFFFF, "STATIC", "Programme Bus CAN", 13, 13, 91, 10, 0x50020001},
            {1001, "BUTTON", "Quitter", 27, 85, 30, 18, 0x50010000},
            {1002, "BUTTON", "Allumer", 14, 44, 61, 14, 0x50010000},
            {1003, "BUTTON", "Eteindre", 14, 26, 61, 14, 0x50010000},
            {1004, "EDIT", "", 166, 36, 84, 17, 0x50810080},
            {1005, "BUTTON", "Acqu\xE9rir", 14, 63, 62, 15, 0x50010000},
            {1006, "EDIT", "", 166, 54, 84, 17, 0x50810080},
            {1007, "EDIT", "", 166, 73, 84, 17, 0x50810080},
            {1008, "EDIT", "", 166, 94, 84, 17, 0x50810080},
            {0xFFFF, "BUTTON", "Acquisition", 108, 14, 152, 118, 0x50000007},
            {0xFFFF, "STATIC", "ln0", 131, 39, 19, 9, 0x50020000},
            {0xFFFF, "STATIC", "ln1", 132, 58, 19, 9, 0x50020000},
            {0xFFFF, "STATIC", "ln2", 132, 78, 19, 9, 0x50020000},
            {0xFFFF, "STATIC", "ln3", 132, 97, 17, 9, 0x50020000},
        }});
}

}  // namespace
