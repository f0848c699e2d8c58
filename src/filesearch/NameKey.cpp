#include "filesearch/NameKey.h"

#include <QChar>
#include <QStringDecoder>
#include <cstring>
#include <vector>

namespace namekey {

void foldAscii(std::string_view name, char* out)
{
    for (const char c : name)
        *out++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

namespace {

void appendUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3f));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

} // namespace

void foldUnicode(std::string_view name, std::string& out)
{
    // Decoded as QFile::decodeName would (each byte of a broken sequence a
    // U+FFFD), into a buffer kept for the thread's next name, and folded code
    // point by code point, which is what QString::toCaseFolded does.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    thread_local std::vector<QChar> units;
    const QByteArrayView bytes(name.data(), static_cast<qsizetype>(name.size()));
    units.resize(static_cast<std::size_t>(decoder.requiredSpace(bytes.size())));
    const QChar* const end = decoder.appendToBuffer(units.data(), bytes);
    for (const QChar* unit = units.data(); unit != end; ++unit) {
        char32_t c = unit->unicode();
        if (unit->isHighSurrogate() && unit + 1 != end && unit[1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*unit, unit[1]);
            ++unit;
        } else if (unit->isSurrogate()) {
            c = QChar::ReplacementCharacter;
        }
        appendUtf8(QChar::toCaseFolded(c), out);
    }
}

std::string fold(std::string_view name)
{
    switch (foldingOf(name)) {
    case Folding::None:
        return std::string(name);
    case Folding::Ascii: {
        std::string key(name.size(), '\0');
        foldAscii(name, key.data());
        return key;
    }
    case Folding::Unicode:
        break;
    }
    std::string key;
    foldUnicode(name, key);
    return key;
}

} // namespace namekey
