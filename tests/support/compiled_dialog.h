// A dialog template as windres compiled it into a program's resource file, for checking a
// program's .rc against the layout it must have.
#pragma once

#include <dialog_template.h>

#include <cstdint>
#include <string>

namespace program_tests {

struct CompiledDialog {
    w32layer::DialogTemplate dialog;
    std::uint16_t language;
};

// Throws std::runtime_error when the file or the dialog cannot be read.
CompiledDialog compiled_dialog(const std::string &res_file, std::uint16_t id);

}  // namespace program_tests
