#include "filesearch/FolderList.h"

#include "filesearch/FolderPath.h"

#include <atomic>
#include <cerrno>

int FolderList::setPath(std::string_view requested)
{
    // The walk sets the folder it is in again before each of its
    // subfolders: that folder is kept, and it is shown as it is.
    if (!m_kept.empty() && requested == m_path) {
        shown();
        return 0;
    }
    // The walk comes back to the current folder or one above it, which it
    // has kept: the path and the chain are cut back, nothing is read.
    if (returnToKept(requested))
        return 0;
    std::string path = folderpath::normal(std::string(requested));
    if (path != requested && returnToKept(path))
        return 0;
    FolderEntries entries;
    const int error = m_reader.read(path, entries);
    if (error != 0)
        return error;
    // Made before anything changes: the kept folder shown until now stays
    // shown should making them fail.
    std::shared_ptr<const FolderListing> listing = FolderListing::of(entries);
    std::vector<std::size_t> chain = folderpath::chain(path);
    m_path = std::move(path);
    m_chain = std::move(chain);
    // A folder outside the walk's chain is not kept: it has no handle to
    // enter its subfolders by.
    if (m_readAhead)
        dropKept(0);
    show(std::move(listing));
    return 0;
}

bool FolderList::returnToKept(std::string_view path)
{
    // The kept folders are the last m_kept.size() folders of the chain.
    if (m_kept.empty())
        return false;
    const std::size_t top = m_chain.size() - m_kept.size();
    for (std::size_t i = m_kept.size(); i-- > 0;) {
        const std::size_t end = m_chain[top + i];
        if (end == path.size() && m_path.compare(0, end, path) == 0) {
            dropKept(i + 1);
            m_path.resize(end);
            m_chain.resize(top + i + 1);
            showKept();
            return true;
        }
    }
    return false;
}

int FolderList::beginWalk(std::optional<FilePattern> pattern)
{
    FolderEntries entries;
    std::unique_ptr<OpenFolder> folder;
    const int error = m_reader.read(m_path, entries, &folder);
    if (error != 0)
        return error;
    endWalk();
    std::erase_if(m_retired, [](const std::unique_ptr<ReadAhead>& old) { return old->finished(); });
    m_readAhead = std::make_unique<ReadAhead>(m_reader, readAheadWorkers, std::move(pattern));
    static std::atomic<std::uint64_t> walksBegun{0};
    m_walk = walksBegun.fetch_add(1, std::memory_order_relaxed) + 1;
    ReadAhead::Taken start =
        m_readAhead->start(FolderListing::of(entries, m_readAhead->pattern()), std::move(folder));
    m_kept.push_back({std::move(start.folder)});
    showKept();
    return 0;
}

int FolderList::enterSubfolder(int index)
{
    // The current folder is the last kept one whenever any is kept.
    if (!m_readAhead || m_kept.empty())
        return EBADF;
    ReadAhead::Taken taken = m_readAhead->take(m_kept.back().folder, index);
    if (taken.error != 0)
        return taken.error;
    const std::string_view name = subfolderName(index);
    if (m_path.back() != '/')
        m_path += '/';
    m_path += name;
    m_chain.push_back(m_path.size());
    m_kept.push_back({std::move(taken.folder)});
    showKept();
    return 0;
}

bool FolderList::vanished() const
{
    FolderEntries entries;
    const int error = m_reader.read(m_path, entries);
    return error == ENOENT || error == ENOTDIR;
}

void FolderList::endWalk()
{
    if (m_readAhead) {
        m_readAhead->stop();
        // The current folder stays shown when its record goes.
        if (m_shown != &m_listing) {
            m_listing = *m_shown;
            m_shown = &m_listing;
        }
        dropKept(0);
        // A worker may still be reading a folder ahead, a big one for as long
        // as that takes; neither this walk's end nor the next walk waits for
        // it. What it reads is dropped as it finishes; its threads are joined
        // once they are done, or when the list goes.
        m_retired.push_back(std::move(m_readAhead));
    }
}

void FolderList::dropKept(std::size_t from)
{
    for (std::size_t i = m_kept.size(); i-- > from;)
        m_readAhead->leave(m_kept[i].folder);
    m_kept.resize(from);
}

void FolderList::show(std::shared_ptr<const FolderListing> listing)
{
    m_listing = std::move(listing);
    m_shown = &m_listing;
    shown();
}

void FolderList::showKept()
{
    m_shown = &ReadAhead::listingOf(m_kept.back().folder);
    // What was shown before the walk is let go of once.
    if (m_listing)
        m_listing.reset();
    shown();
}

void FolderList::shown()
{
    m_highlighted = currentRow();
    m_listener.folderListChanged();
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
