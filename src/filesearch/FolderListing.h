#pragma once

#include "platform/FolderReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class FilePattern;

// What the folder and file lists show of one folder: its subfolders, sorted
// by name without regard to case, and its files, hidden names (starting
// with ".") left out. Read once, then shared by both lists. The files are
// kept in the order they were read and sorted only once matched: a search
// shows only the files that match, and most do not.
//
// Compact, since the read-ahead holds many listings at once and a folder may
// hold 100,000 names: the records and every name and key lie in one buffer,
// a key only where it differs from its name, and each entry is an 8-byte
// record. A listing is sized before it is filled, so building one takes the
// same two allocations whatever the folder holds.
class FolderListing
{
public:
    // An empty folder's listing.
    FolderListing() = default;

    // The listing of what a reader reported.
    static std::shared_ptr<const FolderListing> of(const FolderEntries& entries);

    std::size_t folderCount() const { return m_folderCount; }
    std::string_view folderName(std::size_t index) const { return name(m_entries[index]); }
    // False for a link to a folder and for a folder of another file system:
    // the list shows them, but a search does not enter them.
    bool walkable(std::size_t index) const { return m_entries[index].walkable; }

    // Files by index, in the order they were read.
    std::size_t fileCount() const { return m_fileCount; }
    std::string_view fileName(std::size_t index) const { return name(file(index)); }
    // namekey::fold(fileName(index)).
    std::string_view fileKey(std::size_t index) const { return key(file(index)); }

    // The heap the listing holds, itself included.
    std::size_t bytes() const;

    // Indexes of the files pattern matches, in name order without regard to
    // case, names whose keys tie by their exact bytes.
    using Matches = std::vector<std::uint32_t>;
    std::shared_ptr<const Matches> matching(const FilePattern& pattern) const;

private:
    struct Entry
    {
        std::uint32_t at;        // of the name in m_text; a key of its own follows it
        std::uint16_t keyLength; // 0: the key is the name itself
        std::uint8_t nameLength; // a file system's names are at most 255 bytes
        bool walkable;           // subfolders only
    };

    const Entry& file(std::size_t index) const { return m_entries[m_folderCount + index]; }
    std::string_view name(const Entry& entry) const
    {
        return {m_text + entry.at, entry.nameLength};
    }
    std::string_view key(const Entry& entry) const
    {
        if (entry.keyLength == 0)
            return name(entry);
        return {m_text + entry.at + entry.nameLength, entry.keyLength};
    }

    // The subfolders, then the files, then the text of their names and keys.
    std::unique_ptr<Entry[]> m_entries;
    const char* m_text = nullptr; // in m_entries' buffer
    std::size_t m_folderCount = 0;
    std::size_t m_fileCount = 0;
    std::size_t m_textBytes = 0;
};
