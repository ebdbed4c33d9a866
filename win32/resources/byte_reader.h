// Bounds-checked little-endian reading of resource data. The first failure is kept and
// every later read yields zero, so that a parser can read a whole structure and check once.
#pragma once

#include "res_file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace w32layer {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // `what` names the field in the error message.
    std::uint8_t u8(const char *what);
    std::uint16_t u16(const char *what);
    std::int16_t i16(const char *what);
    std::uint32_t u32(const char *what);
    // A NUL-terminated UTF-16 string; the terminator is consumed.
    std::u16string string(const char *what);
    // 0xFFFF then an ordinal, or else a NUL-terminated UTF-16 string.
    ResourceId name_or_ordinal(const char *what);
    void skip(std::size_t count, const char *what);
    // Moves to the next multiple of `boundary` from the start of the bytes.
    void align(std::size_t boundary);

    std::size_t offset() const { return offset_; }
    bool failed() const { return !error_.empty(); }
    const std::string &error() const { return error_; }
    // Records a failure found by the parser itself, at the current offset.
    void fail(const std::string &what);

private:
    bool take(std::size_t count, const char *what);

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    std::string error_;
};

}  // namespace w32layer
