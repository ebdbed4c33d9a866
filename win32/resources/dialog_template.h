// Dialog templates as compiled into a program's resources, in the standard form and the
// extended one (signature 0xFFFF). Texts are converted to Windows-1252.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace w32layer {

inline constexpr std::uint32_t dialog_style_set_font = 0x40;  // the template carries a font

struct DialogItemTemplate {
    std::uint32_t style = 0, ex_style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint16_t id = 0;      // an id written -1 reads 0xFFFF
    // The class name in upper case: "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR" or
    // "COMBOBOX" whether the predefined class is given by ordinal or by name; "#<n>" for
    // another ordinal.
    std::string window_class;
    std::string text;
    std::uint16_t text_resource = 0;  // the resource ordinal given instead of a text, or 0
};

struct DialogTemplate {
    std::uint32_t style = 0, ex_style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    std::string menu;                 // the menu resource's name; empty when none or ordinal
    std::uint16_t menu_resource = 0;  // the menu resource's ordinal, or 0
    std::string window_class;         // empty for the predefined dialog class
    // The font, when the style has dialog_style_set_font; weight, italic and charset only
    // in extended templates.
    std::uint16_t point_size = 0;
    std::uint16_t font_weight = 0;
    bool font_italic = false;
    std::uint8_t font_charset = 0;
    std::string font_name;
    std::vector<DialogItemTemplate> items;
};

// Reads the data of a resource of type resource_type_dialog. Every read is checked against `data`:
// malformed input gives nullopt and a message in `error`. Controls' creation data is
// skipped.
std::optional<DialogTemplate> parse_dialog_template(std::span<const std::uint8_t> data,
                                                    std::string &error);

}  // namespace w32layer
