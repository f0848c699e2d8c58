#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The search results: full paths in the order they were found, up to a fixed
// capacity. Paths are kept compactly (each folder's prefix once, the names in
// one buffer), since a search may list a million of them.
class FoundFiles
{
public:
    static constexpr std::size_t DefaultCapacity = 1'000'000;

    explicit FoundFiles(std::size_t capacity = DefaultCapacity) : m_capacity(capacity) {}

    // Adds prefix + name at the end; false when the list is full.
    bool add(const std::string& prefix, std::string_view name);
    void clear();

    std::size_t count() const { return m_entries.size(); }
    std::string path(std::size_t index) const;
    QString text(std::size_t index) const;

    // Heap bytes held for the entries, for memory measurements.
    std::size_t bytesHeld() const;

private:
    struct Entry
    {
        std::uint32_t prefix;  // index into m_prefixes
        std::uint32_t nameEnd; // end of the name in m_names; it starts where the previous ends
    };

    std::size_t m_capacity;
    std::vector<std::string> m_prefixes;
    std::vector<Entry> m_entries;
    std::string m_names;
};
