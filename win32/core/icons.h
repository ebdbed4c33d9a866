// The icons LoadIconA hands out, for the front ends to show.
#pragma once

#include <icon_image.h>

#include <windows.h>

#include <optional>

namespace w32layer {

// The image behind an icon handle from LoadIconA; nullopt for any other value.
std::optional<IconImage> icon_image(HICON icon);

// Forgets the last program's icons.
void reset_icons();

}  // namespace w32layer
