// Helpers for the resource reader tests: the fixture compiled by windres, and a builder
// for hand-made resource bytes.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace w32layer::test {

// The bytes of fixtures/resources_dialogs.rc as windres compiled it.
inline std::vector<std::uint8_t> read_fixture() {
    std::ifstream file(RESOURCES_FIXTURE, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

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
};

}  // namespace w32layer::test
