#pragma once

#include <cstdint>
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
Folding foldingOf(std::string_view name);

// The key of a name of Folding::Ascii, written to out (name.size() bytes).
void foldAscii(std::string_view name, char* out);

// Orders by folded key; names whose keys tie are ordered by their exact bytes.
inline bool less(std::string_view keyA, std::string_view nameA, std::string_view keyB,
                 std::string_view nameB)
{
    const int byKey = keyA.compare(keyB);
    return byKey != 0 ? byKey < 0 : nameA < nameB;
}

} // namespace namekey
