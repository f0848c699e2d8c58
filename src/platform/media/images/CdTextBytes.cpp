#include "platform/media/images/CdTextBytes.h"

#include "platform/media/images/Utf8.h"

#include <cerrno>
#include <iconv.h>

namespace {

// The iconv names of the character sets, with what each is read as first:
// Windows-1252 for ISO 8859-1, since the bytes 0x80 to 0x9F that Windows
// programs write are its printable characters there and control characters
// in ISO 8859-1.
const char* charsetOf(cdtextbytes::Encoding encoding)
{
    switch (encoding) {
    case cdtextbytes::Encoding::ShiftJis:
        return "CP932";
    case cdtextbytes::Encoding::Korean:
        return "CP949";
    case cdtextbytes::Encoding::Mandarin:
        return "GBK";
    case cdtextbytes::Encoding::Latin1:
    case cdtextbytes::Encoding::Utf8:
        break;
    }
    return "WINDOWS-1252";
}

bool convert(const std::string& bytes, const char* charset, std::string& utf8)
{
    const iconv_t converter = ::iconv_open("UTF-8", charset);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    const bool whole = ::iconv(converter, &in, &inLeft, &to, &outLeft) != static_cast<size_t>(-1);
    ::iconv_close(converter);
    if (!whole)
        return false;
    out.resize(out.size() - outLeft);
    utf8 = std::move(out);
    return true;
}

// Each byte as the character of the same number (ISO 8859-1).
std::string latin1(const std::string& bytes)
{
    std::string utf8;
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

// The text without C0 and C1 control characters and DEL.
std::string withoutControls(const std::string& utf8)
{
    std::string kept;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F)
            continue;
        if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
            ++i;
            continue;
        }
        kept += utf8[i];
    }
    return kept;
}

} // namespace

namespace cdtextbytes {

std::string toUtf8(const std::string& bytes, Encoding encoding)
{
    std::string text = bytes;
    if (!utf8::wellFormed(bytes) && !convert(bytes, charsetOf(encoding), text))
        text = latin1(bytes);
    return withoutControls(text);
}

} // namespace cdtextbytes
