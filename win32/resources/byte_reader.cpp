/*
 * Reads integers, strings and identifiers in stored order, with the offset and the error text as
 * the only changing state. Fixed-size reads go through take, which checks the bytes left before
 * the offset moves, and the wider values and strings are built from u16.
 */
#include "byte_reader.h"

namespace w32layer {

void ByteReader::fail(const std::string &what) {
    if (!failed())
        error_ = what + " (offset " + std::to_string(offset_) + ")";
}

bool ByteReader::take(std::size_t count, const char *what) {
    if (failed())
        return false;
    // Comparing with the bytes left, rather than adding to the offset, cannot overflow. It relies
    // on offset_ staying within the size.
    if (count > bytes_.size() - offset_) {
        fail(std::string(what) + ": " + std::to_string(count) + " bytes needed, " +
             std::to_string(bytes_.size() - offset_) + " left");
        return false;
    }
    return true;
}

std::uint8_t ByteReader::u8(const char *what) {
    if (!take(1, what))
        return 0;
    return bytes_[offset_++];
}

std::uint16_t ByteReader::u16(const char *what) {
    if (!take(2, what))
        return 0;
    const auto value = static_cast<std::uint16_t>(bytes_[offset_] | bytes_[offset_ + 1] << 8);
    offset_ += 2;
    return value;
}

std::int16_t ByteReader::i16(const char *what) { return static_cast<std::int16_t>(u16(what)); }

std::uint32_t ByteReader::u32(const char *what) {
    // Two statements fix the order of the reads: bytes 78 56 34 12 give 0x12345678.
    const std::uint32_t low = u16(what);
    const std::uint32_t high = u16(what);
    return low | high << 16;
}

std::u16string ByteReader::string(const char *what) {
    std::u16string text;
    const std::size_t start = offset_;
    while (!failed()) {
        if (bytes_.size() - offset_ < 2) {
            // Going back makes the message name where the string starts.
            offset_ = start;
            fail(std::string(what) + ": no terminating NUL");
            break;
        }
        const char16_t unit = u16(what);
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

ResourceId ByteReader::name_or_ordinal(const char *what) {
    const std::size_t start = offset_;
    if (u16(what) == 0xFFFF)
        return u16(what);
    offset_ = start;
    return string(what);
}

void ByteReader::skip(std::size_t count, const char *what) {
    if (take(count, what))
        offset_ += count;
}

void ByteReader::align(std::size_t boundary) {
    // Offset 5 with boundary 4 becomes 8; the cap below keeps take's subtraction valid.
    const std::size_t aligned = (offset_ + boundary - 1) / boundary * boundary;
    offset_ = aligned < bytes_.size() ? aligned : bytes_.size();
}

}  // namespace w32layer
