#pragma once

#include <QString>
#include <cstdint>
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

    // folded is the name's key from namekey::fold.
    bool matches(std::string_view folded) const;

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
        bool operator==(const Part&) const = default;
    };

    static Part partOf(std::string folded);

    std::vector<Part> m_parts;
    bool m_all = true;
};
