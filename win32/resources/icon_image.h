// Icons as compiled into a program's resources: a group (RT_GROUP_ICON) lists the images
// of one icon, each an RT_ICON resource holding a device-independent bitmap with its mask.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace w32layer {

// One image of an icon, ready to show: 0xAARRGGBB pixels, rows top first.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The RT_ICON ordinal of the group's image that fits `width` x `height` best: the nearest
// size, then the most colours, as LoadIcon chooses for a display of many colours. nullopt
// and a message in `error` when the group is malformed or empty.
std::optional<std::uint16_t> pick_icon_image(std::span<const std::uint8_t> group, int width, int height,
                                             std::string &error);

// Decodes an RT_ICON resource: an uncompressed bitmap of 1, 4, 8, 24 or 32 bits a pixel
// followed by its 1-bit mask (set bits are transparent). A 32-bit image whose alpha bytes are
// all 0 takes its transparency from the mask. nullopt and a message in `error` otherwise
// (PNG images included).
std::optional<IconImage> decode_icon_image(std::span<const std::uint8_t> data, std::string &error);

}  // namespace w32layer
