#pragma once

#include "platform/media/images/DiscLayout.h"
#include "platform/media/images/Utf8.h"

#include <cstdlib>
#include <string>

// What every fuzz target asserts: a broken promise ends the run at once, so
// that the fuzzer keeps the input that broke it.
namespace fuzzchecks {

inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A name or message shown to the user: UTF-8 text without C0 or C1 control
// characters or DEL.
inline void checkName(const std::string& name)
{
    check(utf8::wellFormed(name));
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        check(c >= 0x20 && c != 0x7F);
        check(
            !(c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) < 0xA0));
    }
}

inline void checkNames(const DiscLayout::Names& names)
{
    for (const std::string* name : {&names.title, &names.performer, &names.songwriter,
                                    &names.composer, &names.arranger, &names.message})
        checkName(*name);
}

} // namespace fuzzchecks
