#pragma once

#include <string>

// Telling UTF-8 from the legacy code pages that older images and CD-Text carry.
namespace utf8 {

// Whether text is well-formed UTF-8: every lead byte starts a sequence of
// the length it announces, and every byte after it is a continuation byte.
bool wellFormed(const std::string& text);

} // namespace utf8
