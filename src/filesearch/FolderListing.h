#pragma once

#include "platform/FolderReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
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
// hold 100,000 names: each entry is an 8-byte record, a key is kept only
// where it differs from its name, and a listing made for a pattern holds the
// files it matches as 4-byte indexes. All of it lies in one block with the
// listing and its shared count: a listing is sized before it is filled, so
// making one, its matches included, is one allocation whatever the folder
// holds.
class FolderListing
{
public:
    // An empty folder's listing.
    FolderListing() = default;
    // Its records point into the block it was made in.
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    // The listing of what a reader reported, with the files pattern matches
    // when one is given.
    static std::shared_ptr<const FolderListing> of(const FolderEntries& entries,
                                                   const FilePattern* pattern = nullptr);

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

    // Indexes of files, in name order without regard to case, names whose
    // keys tie by their exact bytes.
    using Matches = std::span<const std::uint32_t>;
    // The files the pattern given to of() matches; null when none was given.
    const Matches* matches() const { return m_matched ? &m_matches : nullptr; }
    // The files another pattern matches.
    std::vector<std::uint32_t> matching(const FilePattern& pattern) const;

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

    // In the listing's block: the subfolders, then the files, then the
    // matches, then the text of names and keys.
    const Entry* m_entries = nullptr;
    Matches m_matches;
    const char* m_text = nullptr;
    std::size_t m_folderCount = 0;
    std::size_t m_fileCount = 0;
    std::size_t m_textBytes = 0;
    bool m_matched = false;
};
