// Looking up what the program's registered resources hold.
#pragma once

#include <dialog_template.h>

#include <windows.h>

#include <optional>
#include <string>

namespace w32layer {

// The dialog template named `name` (MAKEINTRESOURCEA(id), "#id" or a name); nullopt and a
// message in `error` when it is missing or malformed.
std::optional<DialogTemplate> load_dialog_template(LPCSTR name, std::string &error);

}  // namespace w32layer
