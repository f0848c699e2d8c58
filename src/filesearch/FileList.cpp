#include "filesearch/FileList.h"

#include "filesearch/FolderList.h"

void FileList::setFolder(const FolderList& folders)
{
    m_folder = folders.path();
    m_listing = folders.listing();
    m_matched = false;
}

void FileList::setPattern(const QString& pattern)
{
    m_pattern = FilePattern(pattern);
    m_matched = false;
}

int FileList::count() const
{
    match();
    return static_cast<int>(m_matching.size());
}

const std::string& FileList::name(int index) const
{
    match();
    return m_listing->files[m_matching[index]].name;
}

void FileList::match() const
{
    if (m_matched)
        return;
    m_matched = true;
    m_matching.clear();
    if (!m_listing)
        return;
    const auto& files = m_listing->files;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (m_pattern.matches(files[i].key))
            m_matching.push_back(static_cast<std::uint32_t>(i));
    }
}
