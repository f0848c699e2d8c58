#pragma once

#include <cstddef>
#include <cstring>

namespace copybytes {

// The first and the last width bytes of n (width <= n <= 2 * width), each
// as one load and one store: together they cover all n.
template <std::size_t Width> inline void ends(char* to, const char* from, std::size_t n)
{
    char head[Width];
    char tail[Width];
    std::memcpy(head, from, Width);
    std::memcpy(tail, from + n - Width, Width);
    std::memcpy(to, head, Width);
    std::memcpy(to + n - Width, tail, Width);
}

} // namespace copybytes

// Copies n bytes from from to to, which do not overlap. File names are
// mostly a few dozen bytes, for which a call of the library's copy costs
// more than the copy itself, and a search copies each name it lists two or
// three times: up to 32 bytes are copied here, in at most two loads and
// stores of one width.
inline void copyBytes(char* to, const char* from, std::size_t n)
{
    if (n > 32)
        std::memcpy(to, from, n);
    else if (n >= 16)
        copybytes::ends<16>(to, from, n);
    else if (n >= 8)
        copybytes::ends<8>(to, from, n);
    else if (n >= 4)
        copybytes::ends<4>(to, from, n);
    else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}
