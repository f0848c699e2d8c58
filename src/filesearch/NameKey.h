#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Names compare without regard to case: each name gets a folded key (its
// case-folded UTF-8 text), computed once, against which names are sorted and
// patterns matched.
namespace namekey {

std::string fold(std::string_view name);

// What folding a name takes: nothing for plain ASCII without capitals (the
// key is the name), lowering A-Z byte for byte for other plain ASCII (the key
// has the name's length), Unicode case folding for the rest.
enum class Folding : std::uint8_t
{
    None,
    Ascii,
    Unicode,
};

inline Folding foldingOf(std::string_view name)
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

// The key of a name of Folding::Ascii, written to out (name.size() bytes).
void foldAscii(std::string_view name, char* out);
// The key of a name of Folding::Unicode, appended to out: nothing allocated
// but out's own room as it grows.
void foldUnicode(std::string_view name, std::string& out);

// Orders by folded key; names whose keys tie are ordered by their exact bytes.
inline bool less(std::string_view keyA, std::string_view nameA, std::string_view keyB,
                 std::string_view nameB)
{
    const int byKey = keyA.compare(keyB);
    return byKey != 0 ? byKey < 0 : nameA < nameB;
}

} // namespace namekey
