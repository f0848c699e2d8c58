#pragma once

#include "filesearch/FilePattern.h"
#include "filesearch/FolderListing.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FolderList;

// The file list: the files of one folder that match a pattern, in name order.
// It takes the folder's listing from the folder list, so it reads nothing
// itself, and it matches only when asked, so following the folder list from
// folder to folder costs nothing until the names are wanted. During a walk
// with the same pattern it takes the matches the read-ahead made with the
// listing, so it matches nothing itself.
class FileList
{
public:
    // Shows the folder list's current folder.
    void setFolder(const FolderList& folders);
    const std::string& folder() const { return m_folder; }

    void setPattern(const QString& pattern);

    int count() const;
    std::string_view name(int index) const;

private:
    void match() const;

    std::string m_folder;
    std::shared_ptr<const FolderListing> m_listing;
    FilePattern m_pattern{QStringLiteral("*.*")};
    // Whether the pattern of walk m_comparedWalk (0: none since the pattern
    // was set) is m_pattern.
    std::uint64_t m_comparedWalk = 0;
    bool m_walkPatternIsOwn = false;
    // Indexes of m_listing's files: the matches it came with, or those
    // matched here.
    mutable FolderListing::Matches m_matching;
    mutable std::vector<std::uint32_t> m_matchedHere;
    mutable bool m_matched = false;
};
