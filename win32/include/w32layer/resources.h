// A program's compiled resources (the .res file that windres writes), embedded in the
// executable by the build and registered before WinMain runs. FindResource-style lookups
// (dialog templates, icons) read them.
#pragma once

#include <cstddef>

namespace w32layer {

// Registers the program's resource file image; the bytes must outlive the process.
void register_program_resources(const unsigned char *res_file, std::size_t size);

// Defined at namespace scope by the generated resource source, so that registration
// happens during static initialisation of the executable.
struct ProgramResources {
    ProgramResources(const unsigned char *res_file, std::size_t size) {
        register_program_resources(res_file, size);
    }
};

}  // namespace w32layer
