/*
 * Turns the bytes of a dialog resource into a DialogTemplate. parse_dialog_template detects which
 * of the two forms it has, reads the header and then passes each item to read_item, handing down
 * the form because field order and widths depend on it. One ByteReader carries the position and
 * the first error through all the helpers, so the calls must stay in stored order. Errors are
 * checked after the header and after each item.
 */
#include "dialog_template.h"

#include "byte_reader.h"
#include "code_page.h"

#include <array>

namespace w32layer {

namespace {

constexpr std::uint16_t extended_signature = 0xFFFF;
constexpr std::uint16_t extended_version = 1;

std::string upper_case(std::string text) {
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The predefined control classes by ordinal; another ordinal is a class atom, written
// "#<n>" as Windows writes integer atoms.
std::string class_name(const ResourceId &id) {
    // Names are upper-cased so that "Button" and ordinal 0x80 both give "BUTTON", and later
    // comparisons need one spelling.
    if (const auto *name = std::get_if<std::u16string>(&id))
        return upper_case(utf16le_to_cp1252(*name));
    static const std::array<const char *, 6> predefined = {"BUTTON",    "EDIT",    "STATIC",
                                                           "LISTBOX",   "SCROLLBAR", "COMBOBOX"};
    const std::uint16_t ordinal = std::get<std::uint16_t>(id);
    // Ordinal 0x82 gives entry 2, "STATIC"; 0x86 is the first past the table and becomes "#134".
    if (ordinal >= 0x80 && ordinal < 0x80 + predefined.size())
        return predefined[ordinal - 0x80];
    return "#" + std::to_string(ordinal);
}

// A text or a resource ordinal, as menus and item titles are given.
void read_text_or_ordinal(ByteReader &reader, const char *what, std::string &text,
                          std::uint16_t &ordinal) {
    // Only one of the two outputs is written, and the other keeps the caller's default. An absent
    // menu, stored as a single zero word, leaves an empty text and ordinal 0.
    const ResourceId id = reader.name_or_ordinal(what);
    if (const auto *name = std::get_if<std::u16string>(&id))
        text = utf16le_to_cp1252(*name);
    else
        ordinal = std::get<std::uint16_t>(id);
}

// The dialog and each item start with their styles: the extended form puts a help id and
// the extended style first.
void read_styles(ByteReader &reader, bool extended, std::uint32_t &style, std::uint32_t &ex_style) {
    if (extended) {
        // The help id is not kept, but must be read to reach the styles.
        reader.u32("help id");
        ex_style = reader.u32("extended style");
        style = reader.u32("style");
    } else {
        style = reader.u32("style");
        ex_style = reader.u32("extended style");
    }
}

void read_item(ByteReader &reader, bool extended, DialogItemTemplate &item) {
    // Items start on a DWORD boundary counted from the start of the template. Without this step,
    // padding after the previous item or the header would be read as part of the style.
    reader.align(4);
    read_styles(reader, extended, item.style, item.ex_style);
    item.x = reader.i16("x");
    item.y = reader.i16("y");
    item.cx = reader.i16("width");
    item.cy = reader.i16("height");
    // Extended templates hold a 32-bit id; controls are known by its low word.
    item.id = extended ? static_cast<std::uint16_t>(reader.u32("id")) : reader.u16("id");
    item.window_class = class_name(reader.name_or_ordinal("class"));
    read_text_or_ordinal(reader, "title", item.text, item.text_resource);

    const std::uint16_t creation_size = reader.u16("creation data size");
    // A stored size of 6 skips 6 bytes in the extended form but 4 in the standard one, where the
    // size word just read is part of the count. The test for less than 2 keeps that subtraction
    // from wrapping.
    if (extended) {
        reader.skip(creation_size, "creation data");
    } else if (creation_size != 0) {
        // The standard form counts its size word in the creation data.
        if (creation_size < 2)
            reader.fail("creation data size " + std::to_string(creation_size) +
                        " smaller than its own size word");
        else
            reader.skip(creation_size - 2u, "creation data");
    }
}

}  // namespace

std::optional<DialogTemplate> parse_dialog_template(std::span<const std::uint8_t> data,
                                                    std::string &error) {
    ByteReader reader(data);
    DialogTemplate dialog;
    // The form is decided on the raw bytes before any read, because the first word is the version
    // in one form and the low half of the style in the other.
    const bool extended =
        data.size() >= 4 && (data[2] | data[3] << 8) == extended_signature;
    if (extended) {
        const std::uint16_t version = reader.u16("version");
        reader.u16("signature");
        if (version != extended_version)
            reader.fail("extended template version " + std::to_string(version) + " unknown");
    }
    read_styles(reader, extended, dialog.style, dialog.ex_style);
    const std::uint16_t item_count = reader.u16("item count");
    dialog.x = reader.i16("x");
    dialog.y = reader.i16("y");
    dialog.cx = reader.i16("width");
    dialog.cy = reader.i16("height");
    read_text_or_ordinal(reader, "menu", dialog.menu, dialog.menu_resource);
    // An empty name means the predefined dialog class and leaves window_class empty.
    const ResourceId window_class = reader.name_or_ordinal("class");
    if (window_class != ResourceId(std::u16string()))
        dialog.window_class = class_name(window_class);
    dialog.caption = utf16le_to_cp1252(reader.string("caption"));
    // The font fields exist only when this style bit is set; reading them regardless would consume
    // the first item's bytes.
    if (dialog.style & dialog_style_set_font) {
        dialog.point_size = reader.u16("point size");
        if (extended) {
            dialog.font_weight = reader.u16("font weight");
            dialog.font_italic = reader.u8("italic") != 0;
            dialog.font_charset = reader.u8("charset");
        }
        dialog.font_name = utf16le_to_cp1252(reader.string("font name"));
    }
    // Checking before the loop keeps a header error from being reported as an error of item 0.
    if (reader.failed()) {
        error = "dialog template: " + reader.error();
        return std::nullopt;
    }

    // The vector grows as items are read, so a count larger than the data can hold stops at the
    // first incomplete item.
    for (std::uint16_t i = 0; i < item_count; ++i) {
        DialogItemTemplate &item = dialog.items.emplace_back();
        read_item(reader, extended, item);
        if (reader.failed()) {
            error = "dialog template: item " + std::to_string(i) + ": " + reader.error();
            return std::nullopt;
        }
    }
    return dialog;
}

}  // namespace w32layer
