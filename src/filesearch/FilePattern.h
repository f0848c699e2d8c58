#pragma once

#include <QString>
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
    std::vector<std::string> m_parts; // folded
    bool m_all = true;
};
