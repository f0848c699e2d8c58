#include "filesearch/FolderList.h"

#include "filesearch/FolderPath.h"

#include <cerrno>

int FolderList::setPath(const std::string& requested)
{
    std::string path = folderpath::normal(requested);
    if (m_readAhead) {
        // The walk comes back to the current folder or the one above it.
        for (std::size_t i = m_kept.size(); i-- > 0;) {
            if (m_kept[i].path == path) {
                dropKept(i + 1);
                show(std::move(path), m_kept.back().listing, m_kept.back().matches);
                return 0;
            }
        }
    }
    FolderEntries entries;
    const int error = m_reader.read(path, entries);
    if (error != 0)
        return error;
    show(std::move(path), FolderListing::of(entries));
    // A folder outside the walk's chain is not kept: it has no handle to
    // enter its subfolders by.
    if (m_readAhead)
        dropKept(0);
    return 0;
}

int FolderList::beginWalk(std::optional<FilePattern> pattern)
{
    FolderEntries entries;
    std::unique_ptr<OpenFolder> folder;
    const int error = m_reader.read(m_path, entries, &folder);
    if (error != 0)
        return error;
    endWalk();
    m_readAhead = std::make_unique<ReadAhead>(m_reader, readAheadWorkers, std::move(pattern));
    ReadAhead::Taken start = m_readAhead->start(FolderListing::of(entries), std::move(folder));
    m_kept.push_back({m_path, start.listing, start.matches, std::move(start.folder)});
    show(m_path, std::move(start.listing), std::move(start.matches));
    return 0;
}

int FolderList::enterSubfolder(int index)
{
    if (!m_readAhead || m_kept.empty() || m_kept.back().path != m_path)
        return EBADF;
    ReadAhead::Taken taken = m_readAhead->take(m_kept.back().folder, index);
    if (taken.error != 0)
        return taken.error;
    std::string path = subfolderPath(index);
    m_kept.push_back({path, taken.listing, taken.matches, std::move(taken.folder)});
    show(std::move(path), std::move(taken.listing), std::move(taken.matches));
    return 0;
}

void FolderList::stopReadAhead()
{
    if (m_readAhead)
        m_readAhead->stop();
}

void FolderList::endWalk()
{
    dropKept(0);
    m_readAhead.reset();
    m_matches.reset();
}

void FolderList::dropKept(std::size_t from)
{
    for (std::size_t i = m_kept.size(); i-- > from;)
        m_readAhead->leave(m_kept[i].folder);
    m_kept.resize(from);
}

void FolderList::show(std::string path, std::shared_ptr<const FolderListing> listing,
                      std::shared_ptr<const FolderListing::Matches> matches)
{
    m_path = std::move(path);
    m_chain = folderpath::chain(m_path);
    m_listing = std::move(listing);
    m_matches = std::move(matches);
    m_highlighted = currentRow();
    if (onChange)
        onChange();
}

std::string FolderList::subfolderPath(int index) const
{
    return folderpath::join(m_path, subfolderName(index));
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
    return std::string(subfolderName(row - chainLength()));
}

void FolderList::highlight(int row)
{
    if (row >= 0 && row < rowCount())
        m_highlighted = row;
}
