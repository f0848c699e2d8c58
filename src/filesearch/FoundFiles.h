#pragma once

#include "filesearch/TextBlocks.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

// The search results: full paths in the order they were found, up to a fixed
// capacity. A search may list a million of them, so each is kept as (folder,
// name): every folder's path once, the names in blocks with a two-byte
// length, and per result eight bytes that say where both are.
class FoundFiles
{
public:
    static constexpr std::size_t DefaultCapacity = 1'000'000;
    // Longer names than any file system allows (NAME_MAX is 255) are not kept.
    static constexpr std::size_t LongestName = TextBlocks::BlockSize - 2;

    explicit FoundFiles(std::size_t capacity = DefaultCapacity) : m_capacity(capacity) {}

    // Adds folder + "/" + name at the end ("/" itself gets no second "/");
    // false when the list is full or the name too long.
    bool add(const std::string& folder, std::string_view name);
    void clear();

    std::size_t count() const { return m_entries.size(); }
    // The full path of result index, in the file system's bytes: what a row
    // shows, and what to open, show in its folder or copy.
    std::string path(std::size_t index) const;
    // The path as the list shows it.
    QString text(std::size_t index) const;

    // Heap bytes held for the results, for memory measurements.
    std::size_t bytesHeld() const;

private:
    struct Folder
    {
        TextBlocks::Place place;
        std::uint32_t length; // with the separating "/"
    };
    struct Entry
    {
        std::uint32_t folder; // index into m_folders
        std::uint32_t name;   // block << 16 | offset in m_names, of the length
    };

    std::size_t m_capacity;
    std::deque<Folder> m_folders;
    std::deque<Entry> m_entries;
    TextBlocks m_folderText;
    TextBlocks m_names;
    std::string m_lastFolder; // the folder of the last result, to keep each once
};
