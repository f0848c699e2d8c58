#include "filesearch/FileList.h"

#include "filesearch/FolderList.h"

void FileList::setFolder(const FolderList& folders)
{
    // The walk sets the folder it is in again before each subfolder; a
    // listing is made for one folder at one time, and this list holds it, so
    // the same listing is the same folder, its matches already at hand.
    if (m_listing && folders.listing() == m_listing)
        return;
    m_folder = folders.path();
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

int FileList::count() const
{
    match();
    return static_cast<int>(m_matching.size());
}

std::string_view FileList::name(int index) const
{
    match();
    return m_listing->fileName(m_matching[index]);
}

void FileList::match() const
{
    if (m_matched)
        return;
    m_matched = true;
    m_matchedHere = m_listing ? m_listing->matching(m_pattern) : std::vector<std::uint32_t>();
    m_matching = m_matchedHere;
}
