#pragma once

#include <string>
#include <string_view>

// prefix followed by n in decimal, as test trees name their many folders and
// files. Built by appending: "f" + std::to_string(n) makes GCC 12 warn at -O2
// (-Wrestrict) about the insert inside that operator+, which is harmless.
inline std::string numberedName(std::string_view prefix, int n)
{
    std::string name(prefix);
    name += std::to_string(n);
    return name;
}
