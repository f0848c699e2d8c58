#include "filesearch/NameKey.h"

#include <QFile>
#include <QString>
#include <cstring>

namespace namekey {

Folding foldingOf(std::string_view name)
{
    // Every name of every folder passes here, so eight bytes at a time (the
    // last eight may overlap the ones before): a byte's top bit tells a byte
    // beyond ASCII, and below 0x80 adding 0x3f sets it from 'A' up and adding
    // 0x25 from past 'Z' up, with no carry into the next byte.
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t tops = 0x80 * ones;
    std::uint64_t high = 0;
    std::uint64_t capitals = 0;
    const auto addWord = [&](std::size_t at) {
        std::uint64_t bytes;
        std::memcpy(&bytes, name.data() + at, sizeof bytes);
        high |= bytes;
        capitals |= (bytes + 0x3f * ones) & ~(bytes + 0x25 * ones);
    };
    if (name.size() >= 8) {
        std::size_t at = 0;
        for (; at + 8 <= name.size(); at += 8)
            addWord(at);
        if (at < name.size())
            addWord(name.size() - 8);
    } else {
        for (const char c : name) {
            const auto byte = static_cast<unsigned char>(c);
            high |= byte;
            capitals |= static_cast<unsigned char>(byte - 'A') <= 'Z' - 'A' ? 0x80 : 0;
        }
    }
    if (high & tops)
        return Folding::Unicode;
    return capitals & tops ? Folding::Ascii : Folding::None;
}

void foldAscii(std::string_view name, char* out)
{
    for (const char c : name)
        *out++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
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
    const QByteArray bytes(name.data(), static_cast<qsizetype>(name.size()));
    return QFile::decodeName(bytes).toCaseFolded().toStdString();
}

} // namespace namekey
