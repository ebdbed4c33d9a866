#include "code_page.h"

#include "iconv_converter.h"

namespace w32layer {

namespace {

// Text passes through UTF-32 so that each character, whatever its length in the source,
// becomes exactly one '?' when Windows-1252 cannot hold it.
const std::string_view utf32_replacement("\xFD\xFF\x00\x00", 4);  // U+FFFD
constexpr std::size_t utf32_unit = 4;

// Opening a converter costs more than converting a dialog's texts, so each thread keeps
// its own (a converter must not be shared between threads).
std::string utf32_to_cp1252(std::string_view utf32) {
    thread_local IconvConverter converter("CP1252", "UTF-32LE");
    return converter.convert(utf32, utf32_unit, "?");
}

std::string utf16le_to_utf32(std::string_view text) {
    thread_local IconvConverter converter("UTF-32LE", "UTF-16LE");
    return converter.convert(text, 2, utf32_replacement);
}

std::string utf8_to_utf32(std::string_view text) {
    thread_local IconvConverter converter("UTF-32LE", "UTF-8");
    return converter.convert(text, 1, utf32_replacement);
}

}  // namespace

std::string utf16le_to_cp1252(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return utf32_to_cp1252(utf16le_to_utf32(bytes));
}

std::string cp1252_to_utf8(std::string_view text) {
    // The undefined bytes are the only ones the converter rejects.
    thread_local IconvConverter converter("UTF-8", "CP1252");
    return converter.convert(text, 1, "\xEF\xBF\xBD");
}

std::string utf8_to_cp1252(std::string_view text) {
    return utf32_to_cp1252(utf8_to_utf32(text));
}

}  // namespace w32layer
