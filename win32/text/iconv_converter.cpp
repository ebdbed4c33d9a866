#include "iconv_converter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

namespace w32layer {

namespace {
const iconv_t no_handle = reinterpret_cast<iconv_t>(-1);
}

IconvConverter::IconvConverter(const char *to_encoding, const char *from_encoding)
    : handle_(iconv_open(to_encoding, from_encoding)) {
    if (handle_ == no_handle)
        throw std::runtime_error(std::string("no iconv conversion from ") + from_encoding + " to " +
                                 to_encoding);
}

IconvConverter::~IconvConverter() { iconv_close(handle_); }

std::string IconvConverter::convert(std::string_view input, std::size_t unit,
                                    std::string_view replacement) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // forget any earlier conversion
    std::string output;
    std::array<char, 256> chunk;
    // iconv takes a non-const input pointer but never writes through it.
    char *in = const_cast<char *>(input.data());
    std::size_t in_left = input.size();
    while (in_left > 0) {
        char *out = chunk.data();
        std::size_t out_left = chunk.size();
        const std::size_t result = iconv(handle_, &in, &in_left, &out, &out_left);
        const int error = errno;
        const bool produced = out_left != chunk.size();
        output.append(chunk.data(), chunk.size() - out_left);
        if (result != static_cast<std::size_t>(-1))
            continue;
        // A full chunk is drained by the next round; anything else is input that cannot be
        // converted, replaced so that the conversion always moves on.
        if (error == E2BIG && produced)
            continue;
        output.append(replacement);
        const std::size_t skipped = std::min(std::max(unit, std::size_t{1}), in_left);
        in += skipped;
        in_left -= skipped;
    }
    return output;
}

}  // namespace w32layer
