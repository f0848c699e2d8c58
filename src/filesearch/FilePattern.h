#pragma once

#include <QString>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// A file name pattern: one or more parts separated by ";", each with the
// wildcards "*" (any run of characters) and "?" (one character). Blanks
// around a part are ignored and case does not matter. "*.*" matches every
// name, dotless ones too; a pattern without any part matches every name.
class FilePattern
{
public:
    FilePattern() = default;
    explicit FilePattern(const QString& text);

    // folded is the name's key from namekey::fold. Inline, as a listing
    // asks it of every file it holds.
    bool matches(std::string_view folded) const
    {
        if (m_all)
            return true;
        for (const Part& part : m_parts) {
            if (part.matches(folded))
                return true;
        }
        return false;
    }

    // Same parts: both match the same names.
    bool operator==(const FilePattern&) const = default;

private:
    // The common shapes of a part are matched without the wildcard loop.
    enum class Shape : std::uint8_t
    {
        Literal,  // no wildcard: the whole name
        Suffix,   // "*" then no wildcard ("*.txt"): the end of the name
        Prefix,   // no wildcard then "*" ("notes*"): the start of the name
        Wildcard, // anything else
    };
    struct Part
    {
        std::string text; // folded; without the "*" of a suffix or prefix
        Shape shape = Shape::Wildcard;
        // A suffix of at most eight bytes, as the last eight bytes of a name
        // ending with it load, masked: the end of a name of eight bytes or
        // more is one comparison.
        std::uint64_t tail = 0;
        std::uint64_t tailMask = 0;

        bool matches(std::string_view folded) const
        {
            switch (shape) {
            case Shape::Literal:
                return folded == text;
            case Shape::Suffix:
                if (tailMask != 0 && folded.size() >= 8) {
                    std::uint64_t last;
                    std::memcpy(&last, folded.data() + folded.size() - 8, 8);
                    return (last & tailMask) == tail;
                }
                return folded.ends_with(text);
            case Shape::Prefix:
                return folded.starts_with(text);
            case Shape::Wildcard:
                return wildcardMatch(text, folded);
            }
            return false;
        }
        bool operator==(const Part&) const = default;
    };

    static bool wildcardMatch(std::string_view pattern, std::string_view name);
    static Part partOf(std::string folded);

    std::vector<Part> m_parts;
    bool m_all = true;
};
