/*
 * Works on its own copy of the text and returns the changed copy, or nothing when the character is
 * refused.
 */
#include "edit_typing.h"

namespace w32layer {

std::optional<std::string> text_after_typing(std::string text, DWORD style, unsigned char character)
{
    if (character == '\b') {
        if (text.empty())
            return std::nullopt;
        text.pop_back();
        return text;
    }
    // Bytes from 0x80 up count as printable.
    bool printable = character >= 0x20 && character != 0x7F;
    bool digit = character >= '0' && character <= '9';
    if (!printable || ((style & ES_NUMBER) && !digit))
        return std::nullopt;
    text.push_back(static_cast<char>(character));
    return text;
}

}  // namespace w32layer
