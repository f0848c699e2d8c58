#pragma once

#include "filesearch/TextBlocks.h"
#include "platform/CopyBytes.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// The search results: full paths in the order they were found, up to a fixed
// capacity. A search may list a million of them, so each is kept as (folder,
// name): the folders as a tree of names, each folder once, and the results
// of one folder as a run of names, each with a two-byte length, in blocks.
// A result costs its name and six bytes; a folder its name and a dozen.
class FoundFiles
{
public:
    static constexpr std::size_t DefaultCapacity = 1'000'000;
    // Longer names than any file system allows (NAME_MAX is 255) are not kept.
    static constexpr std::size_t LongestName = TextBlocks::BlockSize - 2;

    explicit FoundFiles(std::size_t capacity = DefaultCapacity) : m_capacity(capacity) {}

    // Adds folder + "/" + name at the end ("/" itself gets no second "/");
    // folder is an absolute path. False when the list is full or the name
    // too long.
    bool add(const std::string& folder, std::string_view name)
    {
        return addEach(folder, 1, [name](std::size_t) { return name; }) == 1;
    }
    // Adds folder + "/" + nameAt(i) for i from 0 to count - 1, as add() would
    // one by one but with the folder found once; returns how many it added,
    // fewer than count where add() would have failed.
    template <typename NameAt>
    std::size_t addEach(const std::string& folder, std::size_t count, NameAt nameAt);
    void clear();

    std::size_t count() const { return m_names.size(); }
    // The full path of result index, in the file system's bytes: what a row
    // shows, and what to open, show in its folder or copy.
    std::string path(std::size_t index) const;
    // The path as the list shows it.
    QString text(std::size_t index) const;

    // Heap bytes held for the results, for memory measurements.
    std::size_t bytesHeld() const;

private:
    static constexpr std::uint32_t NoFolder = UINT32_MAX;

    struct Folder
    {
        std::uint32_t parent; // NoFolder for "/"
        std::uint32_t name;   // in m_text
    };
    // Results from first up belong to folder, up to the next run.
    struct Run
    {
        std::uint32_t first;
        std::uint32_t folder;
    };

    bool takes(std::string_view name) const
    {
        return m_names.size() < m_capacity && name.size() <= LongestName;
    }
    std::uint32_t folderOf(const std::string& path);
    std::uint32_t addText(std::string_view text)
    {
        const TextBlocks::Place place = m_text.reserve(2 + text.size());
        auto* bytes = reinterpret_cast<unsigned char*>(m_text.at(place));
        bytes[0] = static_cast<unsigned char>(text.size() & 0xff);
        bytes[1] = static_cast<unsigned char>(text.size() >> 8);
        copyBytes(reinterpret_cast<char*>(bytes + 2), text.data(), text.size());
        return place.block << 16 | place.offset;
    }
    std::string_view textAt(std::uint32_t at) const;
    void appendFolder(std::string& path, std::uint32_t folder) const;

    std::size_t m_capacity;
    TextBlocks m_text;                 // names of results and of folders
    std::deque<std::uint32_t> m_names; // per result, in m_text
    std::deque<Folder> m_folders;
    std::vector<Run> m_runs;
    // The folders from "/" down to the folder of the last result: its path
    // and, per level, where that level ends in it and its folder.
    std::string m_chainPath;
    std::vector<std::pair<std::size_t, std::uint32_t>> m_chain;
};

template <typename NameAt>
std::size_t FoundFiles::addEach(const std::string& folder, std::size_t count, NameAt nameAt)
{
    if (count == 0 || folder.empty() || folder.front() != '/' || !takes(nameAt(0)))
        return 0;
    const std::uint32_t record = folderOf(folder);
    if (record == NoFolder)
        return 0;
    if (m_runs.empty() || m_runs.back().folder != record)
        m_runs.push_back({static_cast<std::uint32_t>(m_names.size()), record});
    // The room left is counted once a folder, not at every name.
    const std::size_t room = std::min(count, m_capacity - m_names.size());
    std::size_t added = 0;
    for (; added < room; ++added) {
        const std::string_view name = nameAt(added);
        if (name.size() > LongestName)
            break;
        m_names.push_back(addText(name));
    }
    return added;
}
