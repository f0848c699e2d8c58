#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One command of the media command language, split into words. Words are
// lower-cased, since the language ignores letter case. The flags "wait" and
// "notify" may stand anywhere after the device name and are taken out of the
// argument list.
struct MciCommand
{
    std::string verb;
    std::string device; // empty when the command names none
    std::vector<std::string> args;
    bool wait = false;
    bool notify = false;

    // Splits text at blanks; blank text gives nothing.
    static std::optional<MciCommand> parse(std::string_view text);
};

// A decimal number without sign, blanks or more than nine digits.
std::optional<int> parseMciNumber(std::string_view word);
