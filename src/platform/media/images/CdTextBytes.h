#pragma once

#include <string>

// Names as disc images store them, in the character set their CD-Text
// block announces, made into UTF-8 for display.
namespace cdtextbytes {

enum class Encoding
{
    Latin1,   // ISO 8859-1 (and ASCII), the character set of most CD-Text
    ShiftJis, // MS-JIS
    Korean,
    Mandarin,
    Utf8
};

// The text of bytes written in encoding. Bytes that are well-formed UTF-8
// are taken as UTF-8 whatever the block says, since rippers write names in
// UTF-8 into blocks marked ISO 8859-1. Control characters are dropped.
std::string toUtf8(const std::string& bytes, Encoding encoding);

} // namespace cdtextbytes
