#pragma once

#include <string>
#include <string_view>

// Names compare without regard to case: each name gets a folded key (its
// case-folded UTF-8 text), computed once, against which names are sorted and
// patterns matched.
namespace namekey {

std::string fold(std::string_view name);

// Orders by folded key; names whose keys tie are ordered by their exact bytes.
inline bool less(const std::string& keyA, const std::string& nameA, const std::string& keyB,
                 const std::string& nameB)
{
    const int byKey = keyA.compare(keyB);
    return byKey != 0 ? byKey < 0 : nameA < nameB;
}

} // namespace namekey
