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
    // Shows the folder list's current folder. What it shows is taken from
    // folders when it is next asked for: a walk moves the folder list into
    // a folder and out of it again, and wants the files of a folder once.
    // So the file list is to be told of each change of folders' current
    // folder until then (it is its listener's to do), and folders must
    // outlive that.
    void setFolder(const FolderList& folders)
    {
        m_folders = &folders;
        m_followed = false;
    }
    const std::string& folder() const;

    void setPattern(const QString& pattern);

    int count() const
    {
        follow();
        match();
        return static_cast<int>(m_matching.size());
    }
    std::string_view name(int index) const
    {
        follow();
        match();
        return m_listing->fileName(m_matching[index]);
    }

private:
    void follow() const
    {
        if (!m_followed)
            takeFolder();
    }
    void takeFolder() const;
    void match() const
    {
        if (!m_matched)
            matchHere();
    }
    void matchHere() const;

    // What is shown, taken from m_folders when next asked for once
    // m_followed is false.
    const FolderList* m_folders = nullptr;
    mutable bool m_followed = true;
    mutable std::string m_folder;
    mutable bool m_folderTaken = true; // false: m_folder is to be copied from m_folders
    mutable std::shared_ptr<const FolderListing> m_listing;
    FilePattern m_pattern{QStringLiteral("*.*")};
    // Whether the pattern of walk m_comparedWalk (0: none since the pattern
    // was set) is m_pattern.
    mutable std::uint64_t m_comparedWalk = 0;
    mutable bool m_walkPatternIsOwn = false;
    // Indexes of m_listing's files: the matches it came with, or those
    // matched here.
    mutable FolderListing::Matches m_matching;
    mutable std::vector<std::uint32_t> m_matchedHere;
    mutable bool m_matched = false;
};
