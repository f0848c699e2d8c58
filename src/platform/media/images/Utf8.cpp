/*
 * Walks the text one sequence at a time, checking lead and continuation bytes without decoding
 * code points; empty text passes.
 */
#include "platform/media/images/Utf8.h"

#include <cstddef>

namespace utf8 {

bool wellFormed(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // C0 and C1 could only begin overlong forms and F5 upwards lies past U+10FFFF, so they get
        // 0, as does a stray continuation byte.
        const std::size_t length = c < 0x80                ? 1
                                   : c >= 0xC2 && c < 0xE0 ? 2
                                   : c >= 0xE0 && c < 0xF0 ? 3
                                   : c >= 0xF0 && c < 0xF5 ? 4
                                                           : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

} // namespace utf8
