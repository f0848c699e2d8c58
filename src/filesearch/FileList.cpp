#include "filesearch/FileList.h"

#include "filesearch/FolderList.h"

const std::string& FileList::folder() const
{
    follow();
    if (!m_folderTaken) {
        m_folder = m_folders->path();
        m_folderTaken = true;
    }
    return m_folder;
}

void FileList::takeFolder() const
{
    m_followed = true;
    const FolderList& folders = *m_folders;
    // Only a folder asked for has its path copied.
    m_folderTaken = false;
    // The walk sets the folder it is in again before each subfolder; a
    // listing is made for one folder at one time, and this list holds it, so
    // the same listing is the same folder, its matches already at hand.
    if (m_listing && folders.listing() == m_listing)
        return;
    m_listing = folders.listing();
    const FilePattern* walkPattern = folders.walkPattern();
    const FolderListing::Matches* matches = folders.matches();
    // The walk's pattern is compared with this list's once a walk, not at
    // every folder.
    if (walkPattern && folders.walkNumber() != m_comparedWalk) {
        m_comparedWalk = folders.walkNumber();
        m_walkPatternIsOwn = *walkPattern == m_pattern;
    }
    m_matched = m_listing && matches && walkPattern && m_walkPatternIsOwn;
    if (m_matched)
        m_matching = *matches;
}

void FileList::setPattern(const QString& pattern)
{
    m_pattern = FilePattern(pattern);
    m_matched = false;
    m_comparedWalk = 0;
}

void FileList::matchHere() const
{
    m_matched = true;
    m_matchedHere = m_listing ? m_listing->matching(m_pattern) : std::vector<std::uint32_t>();
    m_matching = m_matchedHere;
}
