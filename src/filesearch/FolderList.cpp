#include "filesearch/FolderList.h"

#include "filesearch/FolderPath.h"

int FolderList::setPath(const std::string& requested)
{
    const std::string path = folderpath::normal(requested);
    std::shared_ptr<const FolderListing> listing;
    if (m_keep) {
        for (std::size_t i = 0; i < m_kept.size(); ++i) {
            if (m_kept[i].path == path) {
                listing = m_kept[i].listing;
                m_kept.resize(i + 1);
                break;
            }
        }
    }
    if (!listing) {
        int error = 0;
        listing = FolderListing::read(m_reader, path, error);
        if (!listing)
            return error;
        if (m_keep) {
            while (!m_kept.empty() && !folderpath::contains(m_kept.back().path, path))
                m_kept.pop_back();
            m_kept.push_back({path, listing});
        }
    }
    m_path = path;
    m_chain = folderpath::chain(path);
    m_listing = std::move(listing);
    m_highlighted = currentRow();
    if (onChange)
        onChange();
    return 0;
}

void FolderList::keepReadFolders(bool keep)
{
    m_keep = keep;
    m_kept.clear();
    if (keep && m_listing)
        m_kept.push_back({m_path, m_listing});
}

std::string FolderList::subfolderPath(int index) const
{
    return folderpath::join(m_path, subfolder(index).name);
}

std::string FolderList::rowPath(int row) const
{
    if (row < chainLength())
        return m_path.substr(0, m_chain[row]);
    return subfolderPath(row - chainLength());
}

std::string FolderList::rowName(int row) const
{
    if (row == 0)
        return "/";
    if (row < chainLength()) {
        const std::size_t end = m_chain[row];
        const std::size_t start = m_path.rfind('/', end - 1) + 1;
        return m_path.substr(start, end - start);
    }
    return subfolder(row - chainLength()).name;
}

void FolderList::highlight(int row)
{
    if (row >= 0 && row < rowCount())
        m_highlighted = row;
}
