// A dialog template (or another resource) as windres compiled it into a program's resource
// file, for checking a program's .rc against the layout it must have.
#pragma once

#include <dialog_template.h>

#include <cstdint>
#include <string>
#include <vector>

namespace program_tests {

struct CompiledDialog {
    w32layer::DialogTemplate dialog;
    std::uint16_t language;
};

struct CompiledResource {
    std::vector<std::uint8_t> data;
    std::uint16_t language;
};

// Resource `id` of ordinal type `type`. Throws std::runtime_error when the file cannot be read
// or has no such resource.
CompiledResource compiled_resource(const std::string &res_file, std::uint16_t type, std::uint16_t id);

// Throws std::runtime_error when the file or the dialog cannot be read.
CompiledDialog compiled_dialog(const std::string &res_file, std::uint16_t id);

// A control as a program's layout gives it.
struct ExpectedControl {
    int id;                    // 0xFFFF for the -1 of a template
    const char *window_class;  // "BUTTON", "EDIT", "STATIC"
    const char *text;          // Windows-1252
    int x, y, cx, cy;          // dialog units
    std::uint32_t style;
};

struct ExpectedDialog {
    const char *caption;
    std::uint32_t style;
    int x, y, cx, cy;
    std::vector<ExpectedControl> controls;  // in template order
};

// Checks dialog `id` of the compiled `res_file` against `expected`: in French, in 8-point
// "MS Sans Serif", with every control where the layout puts it.
void expect_dialog_layout(const std::string &res_file, std::uint16_t id, const ExpectedDialog &expected);

}  // namespace program_tests
