// Looking up what the program's registered resources hold.
#pragma once

#include <dialog_template.h>

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace w32layer {

// The data of the resource of ordinal type `type` named `name` (MAKEINTRESOURCEA(id), "#id"
// or a name), in any language; nullopt and a message in `error`, naming the resource as
// `what`, when it is missing. The data lives as long as the process.
std::optional<std::span<const std::uint8_t>> find_program_resource(std::uint16_t type, LPCSTR name,
                                                                   const char *what, std::string &error);

// The dialog template named `name` (MAKEINTRESOURCEA(id), "#id" or a name); nullopt and a
// message in `error` when it is missing or malformed.
std::optional<DialogTemplate> load_dialog_template(LPCSTR name, std::string &error);

}  // namespace w32layer
