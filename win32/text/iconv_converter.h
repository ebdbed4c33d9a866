// One direction of conversion through the C library's iconv, held for the lifetime of
// the object. Not for use by two threads at once.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace w32layer {

class IconvConverter {
public:
    // Throws std::runtime_error when the C library cannot convert between the two.
    IconvConverter(const char *to_encoding, const char *from_encoding);
    ~IconvConverter();
    IconvConverter(const IconvConverter &) = delete;
    IconvConverter &operator=(const IconvConverter &) = delete;

    // Converts the whole input. Where the input cannot be converted (an invalid or
    // incomplete sequence, or a character the target lacks), `replacement` is written
    // and `unit` input bytes are skipped, so every call ends.
    std::string convert(std::string_view input, std::size_t unit, std::string_view replacement);

private:
    iconv_t handle_;
};

}  // namespace w32layer
