#include "filesearch/ReadAhead.h"

#include <cerrno>
#include <sched.h>

enum class SlotState : std::uint8_t
{
    NotWalkable,
    Pending, // known, nobody reading it
    Reading,
    Ready, // read ahead, waiting in m_read
    Taken,
};

struct ReadAhead::Folder
{
    FolderRef parent; // keeps the chain up to the start alive, for ordering
    int index = -1;   // among the parent's subfolders
    int depth = 0;

    int error = 0;
    std::exception_ptr failure;
    std::shared_ptr<const FolderListing> listing;
    std::shared_ptr<const FolderListing::Matches> matches;
    std::size_t bytes = 0;

    // Held while a walkable subfolder is still to be opened through it.
    std::unique_ptr<OpenFolder> open;
    int unopened = 0;
    std::vector<SlotState> subfolderStates; // one per subfolder of listing
};

namespace {

std::size_t bytesOf(const FolderListing& listing)
{
    std::size_t bytes = sizeof(FolderListing);
    for (const auto& folder : listing.folders)
        bytes += sizeof(folder) + folder.name.capacity() + folder.key.capacity();
    for (const auto& file : listing.files)
        bytes += sizeof(file) + file.name.capacity() + file.key.capacity();
    return bytes;
}

} // namespace

int ReadAhead::defaultWorkers()
{
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof(cpus), &cpus) != 0)
        return 0;
    const int count = CPU_COUNT(&cpus);
    return count < 2 ? 0 : std::min(count, MostWorkers);
}

ReadAhead::ReadAhead(FolderReader& reader, int workers, std::optional<FilePattern> pattern)
    : m_reader(reader), m_pattern(std::move(pattern))
{
    for (int i = 0; i < workers; ++i)
        m_workers.emplace_back([this] { work(); });
}

ReadAhead::~ReadAhead()
{
    stop();
    for (std::thread& worker : m_workers)
        worker.join();
}

void ReadAhead::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_wake.notify_all();
}

ReadAhead::Taken ReadAhead::start(std::shared_ptr<const FolderListing> listing,
                                  std::unique_ptr<OpenFolder> open)
{
    auto folder = std::make_shared<Folder>();
    folder->listing = std::move(listing);
    folder->open = std::move(open);
    {
        const std::lock_guard lock(m_mutex);
        adopt(folder);
        wakeWorker();
    }
    if (m_pattern)
        folder->matches = folder->listing->matching(*m_pattern);
    return {0, folder->listing, folder->matches, folder};
}

ReadAhead::Taken ReadAhead::take(const FolderRef& parent, int index)
{
    std::unique_lock lock(m_mutex);
    if (!parent->listing || index < 0 || index >= static_cast<int>(parent->subfolderStates.size()))
        return {EBADF, nullptr, nullptr, nullptr};
    SlotState& slot = parent->subfolderStates[index];
    FolderRef folder;
    if (slot == SlotState::Pending) {
        slot = SlotState::Reading;
        lock.unlock();
        folder = read(parent, index);
        lock.lock();
        adopt(folder);
    } else {
        // While a worker reads it, the walk reads the next folders itself
        // rather than sleep: waking up again costs more than a folder.
        while (slot == SlotState::Reading && mayStart())
            readNext(lock);
        m_awaitedParent = parent.get();
        m_awaitedIndex = index;
        m_ready.wait(lock, [&] { return slot != SlotState::Reading; });
        m_awaitedParent = nullptr;
        if (slot != SlotState::Ready)
            return {EBADF, nullptr, nullptr, nullptr};
        const auto found = m_read.find({parent.get(), index});
        folder = std::move(found->second);
        m_read.erase(found);
        m_bytes -= folder->bytes;
        // The walk takes folders in its order, so all the others read ahead
        // came before this one and are taken.
        if (m_latestRead && m_latestRead->parent == parent && m_latestRead->index == index)
            m_latestRead.reset();
    }
    slot = SlotState::Taken;
    wakeWorker();
    lock.unlock();

    if (folder->failure)
        std::rethrow_exception(folder->failure);
    if (folder->error != 0)
        return {folder->error, nullptr, nullptr, nullptr};
    return {0, folder->listing, folder->matches, folder};
}

ReadAhead::FolderRef ReadAhead::read(const FolderRef& parent, int index)
{
    auto folder = std::make_shared<Folder>();
    folder->parent = parent;
    folder->index = index;
    folder->depth = parent->depth + 1;
    // The parent stays open while this subfolder is unopened, and its
    // listing never changes, so neither needs the lock.
    const std::string& name = parent->listing->folders[index].name;
    try {
        std::vector<FolderEntry> entries;
        folder->error = m_reader.readSubfolder(*parent->open, name, entries, &folder->open);
        if (folder->error == 0) {
            folder->listing = FolderListing::of(entries);
            folder->bytes = bytesOf(*folder->listing);
            if (m_pattern) {
                folder->matches = folder->listing->matching(*m_pattern);
                folder->bytes += folder->matches->capacity() * sizeof(std::uint32_t);
            }
        }
    } catch (...) {
        folder->failure = std::current_exception();
    }
    return folder;
}

// Under the lock: the folder's walkable subfolders join the queue, and the
// parent lets go of its handle once every one of its subfolders is opened.
void ReadAhead::adopt(const FolderRef& folder)
{
    if (folder->listing) {
        const auto& subfolders = folder->listing->folders;
        folder->subfolderStates.resize(subfolders.size(), SlotState::NotWalkable);
        for (std::size_t i = 0; i < subfolders.size(); ++i) {
            if (subfolders[i].walkable) {
                folder->subfolderStates[i] = SlotState::Pending;
                ++folder->unopened;
                if (!m_workers.empty())
                    m_queue.push({folder, static_cast<int>(i)});
            }
        }
    }
    if (folder->open) {
        if (folder->unopened > 0)
            ++m_open;
        else
            folder->open.reset();
    }
    Folder* parent = folder->parent.get();
    if (parent && --parent->unopened == 0 && parent->open) {
        parent->open.reset();
        --m_open;
    }
}

bool ReadAhead::mayStart() const
{
    if (m_queue.empty())
        return false;
    // A folder the walk has read itself is only dropped from the queue, and
    // that is always allowed: the entry holds its parent's listing.
    const Pending& next = m_queue.top();
    if (next.parent->subfolderStates[next.index] != SlotState::Pending)
        return true;
    const int scale = windowScale();
    return m_reading + static_cast<int>(m_read.size()) < MostListings * scale &&
           m_bytes < MostBytes * scale && m_open < MostOpen * scale;
}

int ReadAhead::windowScale() const
{
    return m_latestRead && LaterInWalk()(*m_latestRead, m_queue.top()) ? Reserve : 1;
}

void ReadAhead::wakeWorker()
{
    // A full window wakes nobody until a quarter of it is taken: waking a
    // worker for every folder the walk takes costs more than the folder.
    if (m_idle == 0 || !mayStart())
        return;
    const std::size_t scale = static_cast<std::size_t>(windowScale());
    const bool roomy =
        (static_cast<std::size_t>(m_reading) + m_read.size()) * 4 < MostListings * scale * 3 &&
        m_bytes * 4 < MostBytes * scale * 3;
    if (roomy)
        m_wake.notify_one();
}

void ReadAhead::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_wake.wait(lock, [this] { return m_stopped || mayStart(); });
        --m_idle;
        if (m_stopped)
            return;
        readNext(lock);
    }
}

// Under the lock, which it lets go of while reading: reads the earliest
// folder of the queue and leaves it ready to take.
void ReadAhead::readNext(std::unique_lock<std::mutex>& lock)
{
    Pending next = m_queue.top();
    m_queue.pop();
    SlotState& slot = next.parent->subfolderStates[next.index];
    if (slot != SlotState::Pending)
        return; // the walk read it itself
    slot = SlotState::Reading;
    ++m_reading;
    wakeWorker();
    lock.unlock();
    FolderRef folder = read(next.parent, next.index);
    lock.lock();
    --m_reading;
    adopt(folder);
    m_bytes += folder->bytes;
    m_read.emplace(std::make_pair(next.parent.get(), next.index), std::move(folder));
    slot = SlotState::Ready;
    if (!m_latestRead || LaterInWalk()(next, *m_latestRead))
        m_latestRead = next;
    if (m_awaitedParent == next.parent.get() && m_awaitedIndex == next.index)
        m_ready.notify_one();
    // New subfolders may be queued for the other workers.
    wakeWorker();
}

// The walk goes depth first, from a folder's last subfolder to its first.
// Positions are "subfolder index of parent"; a folder's position comes
// before all positions inside it.
bool ReadAhead::LaterInWalk::operator()(const Pending& a, const Pending& b) const
{
    const Folder* pa = a.parent.get();
    const Folder* pb = b.parent.get();
    int ia = a.index;
    int ib = b.index;
    while (pa->depth > pb->depth) {
        ia = pa->index;
        pa = pa->parent.get();
        if (pa == pb && ia == ib)
            return true; // a is inside b
    }
    while (pb->depth > pa->depth) {
        ib = pb->index;
        pb = pb->parent.get();
        if (pa == pb && ia == ib)
            return false; // b is inside a
    }
    while (pa != pb) {
        ia = pa->index;
        pa = pa->parent.get();
        ib = pb->index;
        pb = pb->parent.get();
    }
    return ia < ib;
}
