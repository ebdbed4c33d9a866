// Hand-made resource bytes for the layer's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace w32layer::test {

// Little-endian bytes, written field by field.
struct Bytes {
    std::vector<std::uint8_t> data;

    Bytes &u8(std::uint8_t value) {
        data.push_back(value);
        return *this;
    }
    Bytes &u16(std::uint16_t value) {
        data.push_back(static_cast<std::uint8_t>(value & 0xFF));
        data.push_back(static_cast<std::uint8_t>(value >> 8));
        return *this;
    }
    Bytes &u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value & 0xFFFF));
        return u16(static_cast<std::uint16_t>(value >> 16));
    }
    // A NUL-terminated UTF-16 string of ASCII text.
    Bytes &text(const std::string &value) {
        for (const char c : value)
            u16(static_cast<std::uint8_t>(c));
        return u16(0);
    }
    Bytes &ordinal(std::uint16_t value) { return u16(0xFFFF).u16(value); }
    Bytes &align4() {
        while (data.size() % 4 != 0)
            data.push_back(0);
        return *this;
    }
    Bytes &append(const Bytes &other) {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
    // One entry of a .res file: the resource of ordinal type and name, in French.
    Bytes &resource(std::uint16_t type, std::uint16_t name, const Bytes &content) {
        u32(static_cast<std::uint32_t>(content.data.size())).u32(32).ordinal(type).ordinal(name);
        u32(0).u16(0x1030).u16(0x040C).u32(0).u32(0);
        return append(content).align4();
    }
};

// The header of an icon's bitmap, whose height counts the colour rows and the mask rows.
inline Bytes icon_bitmap_header(int width, int rows, int bits, std::uint32_t colours_used = 0) {
    Bytes b;
    b.u32(40).u32(static_cast<std::uint32_t>(width)).u32(static_cast<std::uint32_t>(2 * rows)).u16(1);
    b.u16(static_cast<std::uint16_t>(bits)).u32(0).u32(0).u32(0).u32(0).u32(colours_used).u32(0);
    return b;
}

// An entry of an icon group: size, colours, bits a pixel and the image's RT_ICON ordinal.
inline Bytes &icon_group_entry(Bytes &b, std::uint8_t side, int bits, std::uint16_t id) {
    b.u8(side).u8(side).u8(bits == 4 ? 16 : 0).u8(0).u16(1).u16(static_cast<std::uint16_t>(bits));
    return b.u32(0).u16(id);
}

}  // namespace w32layer::test
