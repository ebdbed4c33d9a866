/*
 * Checks how parse_dialog_template turns the bytes of a dialog resource into a DialogTemplate. The
 * fixture class reads the compiled resource file, finds dialogs by id and compares the parsed
 * fields with known values. The same dialogs are then cut at each length and garbled, to show that
 * damaged input ends in an error with a text or in a result. Templates built by hand with Bytes
 * cover layouts and faults that need exact control of the bytes.
 */
#include "dialog_template.h"

#include "res_file.h"
#include "resources_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace w32layer {
namespace {

using test::Bytes;

// One expected control, in the order the tables below list it. A text given by ordinal is expected
// in text_resource with text left empty; otherwise text_resource is 0.
struct ItemExpectation {
    std::uint32_t style, ex_style;
    std::int16_t x, y, cx, cy;
    std::uint16_t id;
    const char *window_class;
    const char *text;
    std::uint16_t text_resource;
};

// The size is asserted first, so the loop can't index past the parsed items. A failed ASSERT
// leaves only this function; the calling test goes on.
void expect_items(const DialogTemplate &dialog, std::initializer_list<ItemExpectation> expected) {
    ASSERT_EQ(dialog.items.size(), expected.size());
    std::size_t i = 0;
    for (const ItemExpectation &e : expected) {
        const DialogItemTemplate &item = dialog.items[i++];
        // i has already moved on, so i - 1 names the item being compared.
        SCOPED_TRACE("item " + std::to_string(i - 1));
        EXPECT_EQ(item.style, e.style);
        EXPECT_EQ(item.ex_style, e.ex_style);
        EXPECT_EQ(item.x, e.x);
        EXPECT_EQ(item.y, e.y);
        EXPECT_EQ(item.cx, e.cx);
        EXPECT_EQ(item.cy, e.cy);
        EXPECT_EQ(item.id, e.id);
        EXPECT_EQ(item.window_class, e.window_class);
        EXPECT_EQ(item.text, e.text);
        EXPECT_EQ(item.text_resource, e.text_resource);
    }
}

class ResourcesDialogTemplate : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on resources
    // being filled.
    void SetUp() override {
        ASSERT_FALSE(bytes.empty()) << "cannot read " << RESOURCES_FIXTURE;
        std::string error;
        auto read = read_res_file(bytes, error);
        ASSERT_TRUE(read) << error;
        resources = std::move(*read);
    }

    // Gives an empty span for an id that is not in the file. The span points into bytes, not into
    // a copy, so it is good only while the fixture lives and bytes is unchanged.
    std::span<const std::uint8_t> dialog_data(std::uint16_t id) {
        const Resource *resource = find_resource(resources, resource_type_dialog, id);
        return resource != nullptr ? resource->data : std::span<const std::uint8_t>();
    }

    // Uses EXPECT because ASSERT can't leave a function that returns a value. On failure the
    // caller gets a default template, so its own checks fail instead of reading an empty optional.
    DialogTemplate parse(std::uint16_t id) {
        std::string error;
        const auto dialog = parse_dialog_template(dialog_data(id), error);
        EXPECT_TRUE(dialog) << "dialog " << id << ": " << error;
        return dialog.value_or(DialogTemplate{});
    }

    // Filled when the fixture object is built, before SetUp runs. The resources hold views into
    // this buffer, so it must not be resized or replaced after reading.
    std::vector<std::uint8_t> bytes = test::read_fixture();
    std::vector<Resource> resources;
};

TEST_F(ResourcesDialogTemplate, ReadsAStandardTemplateWithItsFont) {
    const DialogTemplate dialog = parse(1002);
    // Bit 0x40, DS_SETFONT, is set, so a font block follows the caption. Dialog 1003 below has the
    // bit clear and no font.
    EXPECT_EQ(dialog.style, 0x80C800C0u);
    EXPECT_EQ(dialog.ex_style, 0u);
    EXPECT_EQ(dialog.x, 0);
    EXPECT_EQ(dialog.y, 0);
    EXPECT_EQ(dialog.cx, 141);
    EXPECT_EQ(dialog.cy, 42);
    EXPECT_EQ(dialog.caption, "BUS CAN");
    EXPECT_EQ(dialog.menu, "");
    EXPECT_EQ(dialog.menu_resource, 0);
    EXPECT_EQ(dialog.window_class, "");
    EXPECT_EQ(dialog.point_size, 8);
    EXPECT_EQ(dialog.font_name, "MS Sans Serif");
    // A standard template stores only a point size and a face name, so weight, italic and charset
    // keep their zero values.
    EXPECT_EQ(dialog.font_weight, 0);
    EXPECT_FALSE(dialog.font_italic);
    EXPECT_EQ(dialog.font_charset, 0);
    // Texts are UTF-16 in the template and come out as Windows-1252, so the degree sign is the
    // single byte 0xB0. The id 0xFFFF is -1 in 16 bits.
    expect_items(dialog, {
        {0x50010000, 0, 93, 22, 38, 10, 1001, "BUTTON", "Quitter", 0},
        {0x50810080, 0, 41, 7, 45, 13, 1006, "EDIT", "", 0},
        {0x50020000, 0, 3, 24, 34, 8, 0xFFFF, "STATIC", "T\xB0 courante", 0},
    });
}

TEST_F(ResourcesDialogTemplate, ReadsMenuClassAndOrdinalControlClasses) {
    const DialogTemplate dialog = parse(1003);
    EXPECT_EQ(dialog.style, 0x80C80000u);
    EXPECT_EQ(dialog.x, 2);
    EXPECT_EQ(dialog.y, 3);
    EXPECT_EQ(dialog.cx, 50);
    EXPECT_EQ(dialog.cy, 20);
    // A menu given by name fills menu and leaves menu_resource 0; dialog 101 shows the reverse,
    // with ordinal 7.
    EXPECT_EQ(dialog.menu, "SETTINGS");
    EXPECT_EQ(dialog.menu_resource, 0);
    EXPECT_EQ(dialog.window_class, "PANEL");
    EXPECT_EQ(dialog.caption, "R\xE9glages \x80");
    EXPECT_EQ(dialog.point_size, 0);  // no font without DS_SETFONT
    EXPECT_EQ(dialog.font_name, "");
    // windres adds WS_CHILD | WS_VISIBLE and each statement's own default styles.
    expect_items(dialog, {
        {0x50812000, 0, 1, 2, 30, 12, 1010, "EDIT", "", 0},
        {0x50800001, 0, 1, 14, 30, 20, 1011, "LISTBOX", "", 0},
        {0x50000001, 0, 32, 2, 8, 30, 1012, "SCROLLBAR", "", 0},
        {0x50000003, 0, 1, 35, 30, 40, 1013, "COMBOBOX", "", 0},
    });
}

TEST_F(ResourcesDialogTemplate, ReadsAnExtendedTemplate) {
    const DialogTemplate dialog = parse(101);
    EXPECT_EQ(dialog.style, 0x80CA00C0u);
    EXPECT_EQ(dialog.ex_style, 0x8u);
    // Coordinates are signed 16-bit values: read as unsigned, -5 would come out as 65531.
    EXPECT_EQ(dialog.x, -5);
    EXPECT_EQ(dialog.y, 10);
    EXPECT_EQ(dialog.cx, 186);
    EXPECT_EQ(dialog.cy, 117);
    EXPECT_EQ(dialog.menu, "");
    EXPECT_EQ(dialog.menu_resource, 7);
    EXPECT_EQ(dialog.window_class, "");
    EXPECT_EQ(dialog.caption, "Test Bus CAN");
    // An extended template does store weight, italic and charset, so here they hold real values.
    EXPECT_EQ(dialog.point_size, 9);
    EXPECT_EQ(dialog.font_weight, 700);
    EXPECT_TRUE(dialog.font_italic);
    EXPECT_EQ(dialog.font_charset, 2);
    EXPECT_EQ(dialog.font_name, "Tahoma");
    // The second item's text is the ordinal 102, so it lands in text_resource and text stays
    // empty.
    expect_items(dialog, {
        {0x50010001, 0x20, 10, 20, 50, 14, 1000, "BUTTON", "Envoyer", 0},
        {0x50000003, 0, 5, 5, 21, 20, 0xFFFF, "STATIC", "", 102},
        // Its creation data is skipped, so the next item reads right.
        {0x50010003, 0, 60, 20, 50, 40, 1004, "COMBOBOX", "donn\xE9" "es ?", 0},
        {0x50000000, 0, 60, 60, 40, 10, 1005, "MYCONTROL", "Fin", 0},
    });
}

TEST_F(ResourcesDialogTemplate, EveryCutIsAnError) {
    for (const std::uint16_t id : {1002, 1003, 101}) {
        const std::span<const std::uint8_t> data = dialog_data(id);
        // With empty data the loop below would run zero times and the test would pass without
        // checking anything.
        ASSERT_FALSE(data.empty()) << id;
        // Stops one short of the full size, since the whole template is valid. For dialog 1002,
        // with 210 bytes, the cuts run from 0 to 209.
        for (std::size_t length = 0; length < data.size(); ++length) {
            std::string error;
            EXPECT_FALSE(parse_dialog_template(data.first(length), error))
                << "dialog " << id << " cut at " << length;
            EXPECT_NE(error.find("dialog template: "), std::string::npos) << error;
        }
    }
}

TEST_F(ResourcesDialogTemplate, GarbledTemplatesGiveAResultOrAnError) {
    // A fixed seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 random(99);
    for (const std::uint16_t id : {1002, 1003, 101}) {
        const std::span<const std::uint8_t> data = dialog_data(id);
        for (int round = 0; round < 2000; ++round) {
            // A fresh copy each round keeps the damage to at most three bytes; it doesn't build up
            // over the rounds.
            std::vector<std::uint8_t> garbled(data.begin(), data.end());
            for (int k = 0; k < 3; ++k)
                garbled[random() % garbled.size()] = static_cast<std::uint8_t>(random());
            std::string error;
            // Some damage still leaves a readable template, so success is accepted. Only a failure
            // without an error text counts as wrong.
            if (!parse_dialog_template(garbled, error)) {
                EXPECT_FALSE(error.empty());
            }
        }
    }
}

// A standard template's header with no menu, class or caption and no font.
Bytes standard_header(std::uint16_t item_count) {
    Bytes t;
    // Style, extended style, item count, then x, y, cx and cy as 1 to 4: 18 bytes. Bit 0x40 is
    // clear in the style, so no font block is expected.
    t.u32(0x80000000).u32(0).u16(item_count).u16(1).u16(2).u16(3).u16(4);
    // One zero word each for menu, class and caption brings the header to 24 bytes, already a
    // multiple of 4, so the first item starts right there.
    t.u16(0).u16(0).u16(0);
    return t;
}

TEST(ResourcesDialogTemplateMade, SkipsStandardCreationDataCountingItsSizeWord) {
    Bytes t = standard_header(2);
    t.align4().u32(0x50000000).u32(0).u16(1).u16(2).u16(3).u16(4).u16(10);
    // The size 6 covers its own word and the two data words. The size word is at offset 50, so the
    // data ends at 56, where the next item starts. Taking 6 as the data alone would end at 58,
    // round up to 60 and misread the second item.
    t.ordinal(0x80).text("a").u16(6).u16(0xAAAA).u16(0xBBBB);
    t.align4().u32(0x50000000).u32(0).u16(5).u16(6).u16(7).u16(8).u16(11);
    // Class ordinal 0x86 is 134 and has no predefined name, so it reads as "#134". The text is the
    // ordinal 300, and the size 0 means no creation data.
    t.ordinal(0x86).ordinal(300).u16(0);
    std::string error;
    const auto dialog = parse_dialog_template(t.data, error);
    ASSERT_TRUE(dialog) << error;
    ASSERT_EQ(dialog->items.size(), 2u);
    EXPECT_EQ(dialog->items[0].text, "a");
    EXPECT_EQ(dialog->items[1].id, 11);
    EXPECT_EQ(dialog->items[1].x, 5);
    EXPECT_EQ(dialog->items[1].window_class, "#134");  // not a predefined class
    EXPECT_EQ(dialog->items[1].text_resource, 300);
    EXPECT_EQ(dialog->items[1].text, "");
}

TEST(ResourcesDialogTemplateMade, ADialogClassOrdinalReadsAsAnAtom) {
    Bytes t;
    t.u32(0x80000000).u32(0).u16(0).u16(0).u16(0).u16(0).u16(0);
    // Menu ordinal 4, class ordinal 0x8002, then the caption. 0x8002 is 32770, the atom of the
    // system's dialog class, hence "#32770".
    t.ordinal(4).ordinal(0x8002).text("x");
    std::string error;
    const auto dialog = parse_dialog_template(t.data, error);
    ASSERT_TRUE(dialog) << error;
    EXPECT_EQ(dialog->menu_resource, 4);
    EXPECT_EQ(dialog->window_class, "#32770");
    EXPECT_EQ(dialog->caption, "x");
    EXPECT_TRUE(dialog->items.empty());
}

struct MalformedCase {
    const char *what;
    Bytes data;
    const char *message;  // a part of the expected error
};

TEST(ResourcesDialogTemplateMade, MalformedTemplatesGiveAClearError) {
    Bytes odd_creation = standard_header(1);
    odd_creation.align4().u32(0).u32(0).u16(0).u16(0).u16(0).u16(0).u16(1).ordinal(0x80).u16(0);
    // A creation size of 1 is less than the two bytes of the size word itself. Only 0, or 2 and
    // above, can be meant.
    odd_creation.u16(1);
    Bytes long_creation = standard_header(1);
    long_creation.align4().u32(0).u32(0).u16(0).u16(0).u16(0).u16(0).u16(1).ordinal(0x80).u16(0);
    // The size claims 40 bytes, but only 4 are there: the size word and one data word.
    long_creation.u16(40).u16(0);
    Bytes unknown_version;
    // 0xFFFF in the second word marks an extended template and the word before it is the version.
    // The known version is 1, so 2 must be refused.
    unknown_version.u16(2).u16(0xFFFF).u32(0).u32(0).u32(0).u16(0).u16(0).u16(0).u16(0).u16(0);
    unknown_version.u16(0).u16(0).u16(0);
    Bytes too_many_items = standard_header(3);
    too_many_items.align4().u32(0).u32(0).u16(0).u16(0).u16(0).u16(0).u16(1).ordinal(0x80).u16(0);
    // The first item is complete, with no creation data, so the error must name item 1, the second
    // one counting from 0.
    too_many_items.u16(0);
    Bytes caption_unterminated;
    caption_unterminated.u32(0).u32(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0);
    // After the empty menu and class, the caption "ab" runs to the end of the bytes with no zero
    // word.
    caption_unterminated.u16('a').u16('b');
    Bytes font_missing;  // DS_SETFONT without a font block
    // The bytes end right after the empty caption, where the style promises a point size.
    font_missing.u32(0x40).u32(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0);

    MalformedCase cases[] = {
        {"creation size below its own word", odd_creation, "item 0: creation data size 1"},
        {"creation data past the end", long_creation, "item 0: creation data"},
        {"unknown extended version", unknown_version, "version 2"},
        {"more items than bytes", too_many_items, "item 1: "},
        {"caption without terminator", caption_unterminated, "caption: no terminating NUL"},
        {"font block missing", font_missing, "point size"},
    };
    for (const MalformedCase &c : cases) {
        std::string error;
        // c.data is the builder and its own data member is the byte vector.
        EXPECT_FALSE(parse_dialog_template(c.data.data, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace w32layer
