#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

// The folders a walk could not read and passed over: how many, and the
// first few by path, which the message after the walk names. Only a few are
// kept, since a walk through a tree the user may not read can pass over
// hundreds of thousands.
class SkippedFolders
{
public:
    static constexpr std::size_t Named = 5;

    void add(const std::string& path);
    void clear();
    std::size_t count() const { return m_count; }

    // What the user is told after the walk; empty when no folder was passed over.
    QString message() const;

private:
    std::size_t m_count = 0;
    std::vector<std::string> m_first;
};
