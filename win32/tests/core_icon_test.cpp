// Icons: LoadIconA from the program's resources and the system's application icon, the
// window's icons set by WM_SETICON, and the module a window belongs to.
#include "byte_builder.h"
#include "layer_test.h"

#include <w32layer/resources.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using w32layer::headless::IconView;
using w32layer::test::Bytes;

// The standard resource type numbers RT_GROUP_ICON and RT_ICON.
constexpr std::uint16_t group_type = 14, icon_type = 3;
constexpr int ICON_GROUP = 7;

// A white square of `side` pixels, 1 bit a pixel, with a mask that hides its first column.
Bytes white_square(int side)
{
    // The parts must follow the icon format's order: header, colour table, colour rows, then mask
    // rows.
    Bytes image = w32layer::test::icon_bitmap_header(side, side, 1);
    image.u32(0).u32(0x00FFFFFF);                    // black, white
    // Rows of a bitmap are padded to 32 bits, so one 32-bit value is a full row for a side of 32
    // and a padded one for 16. A side above 32 would need more per row.
    for (int row = 0; row < side; row++)
        image.u32(0xFFFFFFFF);                       // every pixel white
    // Mask rows have the same padding. 0x80 sets only the top bit of the first byte, which is the
    // leftmost pixel.
    for (int row = 0; row < side; row++)
        image.u8(0x80).u8(0).u8(0).u8(0);            // the leftmost pixel transparent
    return image;
}

// Group 7 of a 16 x 16 and a 32 x 32 image, registered like a program's compiled resources.
const std::vector<std::uint8_t> &icon_resources()
{
    // Built once on the first call and kept until the program ends, so the pointer handed to the
    // registration below stays valid.
    static const std::vector<std::uint8_t> bytes = [] {
        Bytes group;
        // The group's header: a reserved zero, type 1 for icons, and the number of entries, which
        // must match the two added next.
        group.u16(0).u16(1).u16(2);
        // The last argument is the id of the image the entry refers to, so 71 and 72 must match
        // the icon resources added below.
        w32layer::test::icon_group_entry(group, 16, 1, 71);
        w32layer::test::icon_group_entry(group, 32, 1, 72);
        Bytes file;
        file.resource(icon_type, 71, white_square(16)).resource(icon_type, 72, white_square(32));
        file.resource(group_type, ICON_GROUP, group);
        return file.data;
    }();
    return bytes;
}

// Constructed during static initialisation, before a test runs. Getting the bytes through a
// function makes sure they exist by then, whatever the order of initialisation.
const w32layer::ProgramResources registration(icon_resources().data(), icon_resources().size());

using CoreIconTest = LayerTest;

// The program's module, as a dialog of its own gives it.
HINSTANCE module_of(HWND dialog)
{
    // `GetWindowLongA` returns a 32-bit LONG, which is widened to pointer size before it becomes a
    // handle.
    return reinterpret_cast<HINSTANCE>(static_cast<LONG_PTR>(GetWindowLongA(dialog, GWL_HINSTANCE)));
}

TEST_F(CoreIconTest, LoadsTheGroupsImageOfTheLargeIconsSizeOnceForEveryName)
{
    HICON icon = nullptr;
    fixture::script.on_init = [&icon](HWND dialog) {
        icon = LoadIconA(module_of(dialog), MAKEINTRESOURCEA(ICON_GROUP));
        // "#7" is the string spelling of the integer id 7, so all three calls name the same group
        // and must return the same handle.
        bool shared = LoadIconA(module_of(dialog), "#7") == icon &&
                      LoadIconA(module_of(dialog), MAKEINTRESOURCEA(ICON_GROUP)) == icon;
        fixture::record.notes.push_back(shared ? "shared" : "not shared");
        SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    };
    start();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(fixture::record.notes, std::vector<std::string>{"shared"});
    std::optional<IconView> shown = session->window_icon(dialog(), ICON_BIG);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->icon, icon);
    ASSERT_EQ(shown->width, 32);
    ASSERT_EQ(shown->height, 32);
    // The first pixel is masked out and reads as fully transparent zero; its neighbour is opaque
    // white. The last index, 32 * 32 - 1 = 1023, is the far corner, so the image is filled to its
    // end.
    EXPECT_EQ(shown->pixels[0], 0u);
    EXPECT_EQ(shown->pixels[1], 0xFFFFFFFFu);
    EXPECT_EQ(shown->pixels[32 * 32 - 1], 0xFFFFFFFFu);
}

// Only group 7 is registered, so id 8 is missing. The last two calls use the valid id 7 with the
// wrong module, which shows that the lookup depends on the module and that null does not fall back
// on the program's resources.
TEST_F(CoreIconTest, FailsForAMissingIconOrAnotherModule)
{
    start();
    HINSTANCE program = module_of(dialog());
    SetLastError(0);
    EXPECT_EQ(LoadIconA(program, MAKEINTRESOURCEA(8)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(LoadIconA(program, IDI_APPLICATION), nullptr);  // the program has none of that name
    EXPECT_EQ(LoadIconA(reinterpret_cast<HINSTANCE>(0x10000000), MAKEINTRESOURCEA(ICON_GROUP)), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(ICON_GROUP)), nullptr);  // not one of the system's
}

TEST_F(CoreIconTest, TheSystemsApplicationIconIsShared)
{
    HICON application = nullptr;
    fixture::script.on_init = [&application](HWND dialog) {
        application = LoadIconA(nullptr, IDI_APPLICATION);
        fixture::record.notes.push_back(LoadIconA(nullptr, IDI_APPLICATION) == application ? "shared" : "not shared");
        SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(application));
    };
    start();
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(fixture::record.notes, std::vector<std::string>{"shared"});
    std::optional<IconView> shown = session->window_icon(dialog(), ICON_SMALL);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->icon, application);
    // The small slot still shows the 32-pixel image: setting an icon does not scale it to the
    // slot.
    EXPECT_EQ(shown->width, 32);
    EXPECT_EQ(shown->pixels.size(), 32u * 32u);
    // Setting the small icon must not fill the big slot.
    EXPECT_FALSE(session->window_icon(dialog(), ICON_BIG));
}

// The three calls walk through the replaced value: the first finds no icon, clearing with null
// returns the first icon, and the last puts it back so that the window has one to show after the
// start.
TEST_F(CoreIconTest, SetIconKeepsEachSizeAndReturnsTheIconItReplaces)
{
    HICON first = nullptr;
    fixture::script.on_init = [&first](HWND dialog) {
        first = LoadIconA(nullptr, IDI_APPLICATION);
        auto big = [dialog](HICON icon) {
            return reinterpret_cast<HICON>(SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)));
        };
        fixture::record.notes.push_back(big(first) == nullptr ? "none before" : "?");
        fixture::record.notes.push_back(big(nullptr) == first ? "first replaced" : "?");
        big(first);
    };
    start();
    EXPECT_EQ(fixture::record.notes, (std::vector<std::string>{"none before", "first replaced"}));
    std::optional<IconView> shown = session->window_icon(dialog(), ICON_BIG);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->icon, first);
    EXPECT_FALSE(session->window_icon(dialog(), ICON_SMALL));
}

// WM_SETICON stores the value without checking it. The view then exists and returns the same
// handle, but with width 0 and no pixels, which differs from a slot that was never set.
TEST_F(CoreIconTest, AnyValueIsKeptAndOneThatIsNoIconShowsNoImage)
{
    HICON other = reinterpret_cast<HICON>(0x1234);
    fixture::script.on_init = [other](HWND dialog) {
        SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(other));
    };
    start();
    std::optional<IconView> shown = session->window_icon(dialog(), ICON_SMALL);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->icon, other);
    EXPECT_EQ(shown->width, 0);
    EXPECT_TRUE(shown->pixels.empty());
}

TEST_F(CoreIconTest, AWindowBelongsToTheModuleItsDialogWasOpenedFor)
{
    start();
    LONG program = GetWindowLongA(dialog(), GWL_HINSTANCE);
    EXPECT_NE(program, 0);
    EXPECT_EQ(GetWindowLongA(control(fixture::SEND), GWL_HINSTANCE), program);
    // The first session is ended before the script is replaced, because its program thread reads
    // that script.
    session.reset();

    fixture::reset();
    fixture::script.null_instance = true;
    start();
    EXPECT_EQ(GetWindowLongA(dialog(), GWL_HINSTANCE), 0);
    // The dialog opened without an instance has just returned 0 as a valid answer, so for the null
    // window only the error code marks the failure.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongA(nullptr, GWL_HINSTANCE), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
