/*
 * Chooses one image from an icon's directory and decodes a stored bitmap into 32-bit pixels. The
 * ordinal that pick_icon_image returns names the image resource whose data decode_icon_image
 * takes; the two share no state. Decoding validates the header, works out where the palette,
 * colour rows and mask rows begin, and checks once that they fit. The pixel loops then use plain
 * pointers, so that check must come before them and cover whatever they read.
 */
#include "icon_image.h"

#include "byte_reader.h"

#include <algorithm>
#include <cstdlib>

namespace w32layer {
namespace {

constexpr std::size_t group_entry_size = 14;
constexpr std::size_t bitmap_header_size = 40;
constexpr int largest_side = 256;  // a directory's 0 stands for 256

// Bytes of one bitmap row: rows are padded to whole DWORDs.
std::size_t row_bytes(int width, int bits)
{
    // Ten pixels of 24 bits make 240 bits: (240 + 31) / 32 * 4 is 32 bytes, of which 30 hold
    // pixels.
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
}

int side(std::uint8_t value)
{
    return value == 0 ? largest_side : value;
}

// Pixel `x` of a palette row of `bits` bits a pixel, the leftmost in the high bits.
unsigned palette_index(const std::uint8_t *row, int x, int bits)
{
    // For pixel 3 at 4 bits, bit is 12, so byte 1 is read with shift 8 - 4 - 4 = 0, its low half.
    // This works for 1, 4 and 8 bits, where no pixel crosses a byte boundary.
    std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
    unsigned byte = row[bit / 8];
    unsigned shift = 8 - static_cast<unsigned>(bits) - bit % 8;
    return (byte >> shift) & ((1u << bits) - 1);
}

std::uint32_t rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 | blue;
}

}  // namespace

std::optional<std::uint16_t> pick_icon_image(std::span<const std::uint8_t> group, int width, int height,
                                             std::string &error)
{
    ByteReader reader(group);
    reader.u16("reserved");
    std::uint16_t type = reader.u16("type");
    std::uint16_t count = reader.u16("image count");
    if (reader.failed()) {
        error = "icon group: " + reader.error();
        return std::nullopt;
    }
    // Type 1 marks an icon directory; cursor directories have the same layout with type 2.
    if (type != 1 || count == 0) {
        error = "icon group: not an icon directory, or no image";
        return std::nullopt;
    }
    std::optional<std::uint16_t> best;
    int best_distance = 0, best_bits = 0;
    for (std::uint16_t i = 0; i < count; i++) {
        int entry_width = side(reader.u8("width"));
        int entry_height = side(reader.u8("height"));
        reader.skip(4, "colour count, reserved and planes");
        int bits = reader.u16("bits a pixel");
        reader.u32("image size");
        std::uint16_t id = reader.u16("image ordinal");
        if (reader.failed()) {
            error = "icon group: entry " + std::to_string(i) + ": " + reader.error();
            return std::nullopt;
        }
        // When 32 x 32 is wanted, entries of 16 x 16 and 48 x 48 are both at distance 32, and the
        // one with more bits wins. If the bits are equal too, the earlier entry stays.
        int distance = std::abs(entry_width - width) + std::abs(entry_height - height);
        if (!best || distance < best_distance || (distance == best_distance && bits > best_bits)) {
            best = id;
            best_distance = distance;
            best_bits = bits;
        }
    }
    return best;
}

std::optional<IconImage> decode_icon_image(std::span<const std::uint8_t> data, std::string &error)
{
    // PNG data has no bitmap header, so without this test its signature would be taken for a
    // header size and give a misleading error.
    static const std::uint8_t png_signature[] = {0x89, 'P', 'N', 'G'};
    if (data.size() >= 4 && std::equal(std::begin(png_signature), std::end(png_signature), data.begin())) {
        error = "icon image: PNG images are not supported";
        return std::nullopt;
    }
    ByteReader header(data);
    std::uint32_t header_size = header.u32("header size");
    // The sizes are signed in the header. A negative height, which marks a top-down bitmap, is
    // therefore seen as negative and refused below.
    auto width = static_cast<std::int32_t>(header.u32("width"));
    auto height = static_cast<std::int32_t>(header.u32("height"));
    header.u16("planes");
    int bits = header.u16("bits a pixel");
    std::uint32_t compression = header.u32("compression");
    header.skip(12, "image size and resolution");
    std::uint32_t colours_used = header.u32("colours used");
    if (header.failed()) {
        error = "icon image: " + header.error();
        return std::nullopt;
    }
    // The height counts the colour rows and the mask rows.
    if (header_size < bitmap_header_size || width <= 0 || width > largest_side || height <= 0 ||
        height % 2 != 0 || height / 2 > largest_side) {
        error = "icon image: not an icon bitmap header";
        return std::nullopt;
    }
    if (compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
        error = "icon image: " + std::to_string(bits) + " bits a pixel, compression " +
                std::to_string(compression) + ": not supported";
        return std::nullopt;
    }
    // A stored height of 64 means 32 rows of colours followed by 32 rows of mask.
    int rows = height / 2;
    // A zero count means a full palette: 16 entries at 4 bits a pixel.
    std::size_t palette_size = bits <= 8 ? (colours_used ? colours_used : 1u << bits) : 0;
    if (bits <= 8 && palette_size > (1u << bits)) {
        error = "icon image: a palette larger than its pixels can index";
        return std::nullopt;
    }
    // The palette follows the size the header states, not the 40 bytes read above, so a longer
    // header is stepped over.
    std::size_t palette_at = header_size;
    std::size_t colours_at = palette_at + 4 * palette_size;
    // For 32 x 32 at 4 bits with a 40-byte header and full palette, colours start at 40 + 64 =
    // 104, the mask at 104 + 16 * 32 = 616, and the data must hold 616 + 4 * 32 = 744 bytes.
    std::size_t colour_row = row_bytes(width, bits), mask_row = row_bytes(width, 1);
    std::size_t mask_at = colours_at + colour_row * static_cast<std::size_t>(rows);
    if (mask_at + mask_row * static_cast<std::size_t>(rows) > data.size()) {
        error = "icon image: the pixels go past the end of the resource";
        return std::nullopt;
    }

    // A 32-bit image with any alpha shows by its alpha; every other by its mask.
    bool by_alpha = false;
    // Alpha is the fourth byte of each pixel. Rows of 32-bit pixels need no padding, so steps of 4
    // run through all rows up to the mask.
    if (bits == 32)
        for (std::size_t i = colours_at + 3; i < mask_at; i += 4)
            by_alpha = by_alpha || data[i] != 0;

    IconImage image{width, rows, std::vector<std::uint32_t>(static_cast<std::size_t>(width * rows))};
    for (int y = 0; y < rows; y++) {
        // Bitmaps run bottom-up.
        std::size_t stored_row = static_cast<std::size_t>(rows - 1 - y);
        const std::uint8_t *colours = data.data() + colours_at + stored_row * colour_row;
        const std::uint8_t *mask = data.data() + mask_at + stored_row * mask_row;
        for (int x = 0; x < width; x++) {
            std::uint32_t pixel = 0;
            if (bits <= 8) {
                unsigned index = palette_index(colours, x, bits);
                const std::uint8_t *entry = data.data() + palette_at + 4 * index;
                // A short palette may be indexed past its end; such a pixel stays 0, which becomes
                // opaque black unless the mask hides it.
                if (index < palette_size)
                    pixel = rgb(entry[2], entry[1], entry[0]);
            } else {
                // Stored pixels run blue, green, red, hence the reversed indexes.
                const std::uint8_t *p = colours + static_cast<std::size_t>(x) * static_cast<std::size_t>(bits / 8);
                pixel = rgb(p[2], p[1], p[0]);
                if (by_alpha)
                    pixel |= static_cast<std::uint32_t>(p[3]) << 24;
            }
            // Without alpha, a set mask bit clears the whole pixel, and a clear bit makes it
            // opaque: 0x00123456 becomes 0xFF123456.
            if (!by_alpha)
                pixel = palette_index(mask, x, 1) ? 0 : pixel | 0xFF000000u;
            image.pixels[static_cast<std::size_t>(y * width + x)] = pixel;
        }
    }
    return image;
}

}  // namespace w32layer
