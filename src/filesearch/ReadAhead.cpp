#include "filesearch/ReadAhead.h"

#include <cerrno>
#include <sched.h>

enum class SlotState : std::uint8_t
{
    NotWalkable,
    Pending, // known, nobody reading it
    Reading,
    Ready, // read ahead, waiting in its slot
    Taken, // by the walk, or dropped
};

namespace {

// One subfolder of a read folder. Its state goes from Pending to Reading
// under the lock; the walk alone takes a Ready folder out of its slot, and
// does that without the lock, after the state says the folder is there.
struct Slot
{
    std::atomic<SlotState> state{SlotState::NotWalkable};
    ReadAhead::FolderRef folder;
};

} // namespace

struct ReadAhead::Folder
{
    FolderRef parent; // keeps the chain up to the start alive, for ordering
    int index = -1;   // among the parent's subfolders
    int depth = 0;
    Place place;

    int error = 0;
    std::exception_ptr failure;
    std::shared_ptr<const FolderListing> listing;
    std::shared_ptr<const FolderListing::Matches> matches;
    std::size_t bytes = 0;

    // Held while a walkable subfolder is still to be opened through it.
    std::unique_ptr<OpenFolder> open;
    int unopened = 0;
    std::unique_ptr<Slot[]> subfolderSlots; // one per subfolder of listing, once adopted
    // Walkable subfolders not yet taken: after the folder is adopted, only
    // the walk changes it.
    int untaken = 0;
    bool abandoned = false; // under the lock: what is read for it is dropped

    int slotCount() const { return listing ? static_cast<int>(listing->folderCount()) : 0; }
};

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
    m_running.store(workers, std::memory_order_relaxed);
    for (int i = 0; i < workers; ++i)
        m_workers.emplace_back([this] {
            work();
            m_running.fetch_sub(1, std::memory_order_release);
        });
}

ReadAhead::~ReadAhead()
{
    stop();
    for (std::thread& worker : m_workers)
        worker.join();
    // A folder read ahead and a parent hold each other; what the walk did
    // not take is let go of here.
    if (m_start) {
        const std::lock_guard lock(m_mutex);
        abandon(*m_start);
    }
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
    if (m_pattern)
        folder->matches = folder->listing->matching(*m_pattern);
    {
        const std::lock_guard lock(m_mutex);
        m_start = folder;
        adopt(folder);
        wakeWorker();
    }
    return {0, folder->listing, folder->matches, folder};
}

ReadAhead::Taken ReadAhead::take(const FolderRef& parent, int index)
{
    if (index < 0 || index >= parent->slotCount())
        return {EBADF, nullptr, nullptr, nullptr};
    Slot& slot = parent->subfolderSlots[index];
    FolderRef folder;
    if (slot.state.load(std::memory_order_acquire) == SlotState::Ready) {
        folder = takeReady(*parent, index);
    } else {
        std::unique_lock lock(m_mutex);
        const SlotState state = slot.state.load(std::memory_order_relaxed);
        if (state == SlotState::Pending) {
            slot.state.store(SlotState::Reading, std::memory_order_relaxed);
            lock.unlock();
            folder = read(parent, index);
            lock.lock();
            adopt(folder);
            slot.state.store(SlotState::Taken, std::memory_order_relaxed);
            --parent->untaken;
            wakeWorker();
        } else if (state == SlotState::Reading) {
            // The walk waits for it rather than read other folders meanwhile:
            // the next in the queue may be a folder of half a million names,
            // and a Cancel must not wait for that to be read.
            m_awaitedParent = parent.get();
            m_awaitedIndex = index;
            m_ready.wait(lock, [&] {
                return slot.state.load(std::memory_order_relaxed) != SlotState::Reading;
            });
            m_awaitedParent = nullptr;
            if (slot.state.load(std::memory_order_relaxed) != SlotState::Ready)
                return {EBADF, nullptr, nullptr, nullptr};
            lock.unlock();
            folder = takeReady(*parent, index);
        } else if (state == SlotState::Ready) {
            lock.unlock();
            folder = takeReady(*parent, index);
        } else {
            return {EBADF, nullptr, nullptr, nullptr};
        }
    }

    if (folder->failure)
        std::rethrow_exception(folder->failure);
    if (folder->error != 0)
        return {folder->error, nullptr, nullptr, nullptr};
    return {0, folder->listing, folder->matches, folder};
}

// Without the lock: only the walk takes a folder out of a Ready slot, and
// nothing else touches the slot after that.
ReadAhead::FolderRef ReadAhead::takeReady(Folder& parent, int index)
{
    Slot& slot = parent.subfolderSlots[index];
    FolderRef folder = std::move(slot.folder);
    slot.state.store(SlotState::Taken, std::memory_order_relaxed);
    --parent.untaken;
    const std::size_t bytes =
        m_bytes.fetch_sub(folder->bytes, std::memory_order_relaxed) - folder->bytes;
    const int held = m_held.fetch_sub(1, std::memory_order_relaxed) - 1;
    if (held < m_wakeBelow.load(std::memory_order_relaxed) &&
        bytes < m_wakeBelowBytes.load(std::memory_order_relaxed)) {
        const std::lock_guard lock(m_mutex);
        m_wakeBelow.store(0, std::memory_order_relaxed);
        wakeWorker();
    }
    return folder;
}

void ReadAhead::leave(const FolderRef& folder)
{
    if (folder->untaken > 0) {
        const std::lock_guard lock(m_mutex);
        abandon(*folder);
    }
}

ReadAhead::FolderRef ReadAhead::read(const FolderRef& parent, int index)
{
    auto folder = std::make_shared<Folder>();
    folder->parent = parent;
    folder->index = index;
    folder->depth = parent->depth + 1;
    folder->place = parent->place.subfolder(index, parent->slotCount());
    // The parent stays open while this subfolder is unopened, and its
    // listing never changes, so neither needs the lock.
    const std::string name(parent->listing->folderName(index));
    try {
        FolderEntries entries;
        folder->error = m_reader.readSubfolder(*parent->open, name, entries, &folder->open);
        if (folder->error == 0) {
            folder->listing = FolderListing::of(entries);
            folder->bytes = folder->listing->bytes();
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
        const FolderListing& listing = *folder->listing;
        if (listing.folderCount() > 0) // most folders have no subfolders
            folder->subfolderSlots = std::make_unique<Slot[]>(listing.folderCount());
        for (std::size_t i = 0; i < listing.folderCount(); ++i) {
            if (listing.walkable(i)) {
                folder->subfolderSlots[i].state.store(SlotState::Pending,
                                                      std::memory_order_relaxed);
                ++folder->unopened;
                if (!m_workers.empty())
                    m_queue.push(
                        {folder, static_cast<int>(i),
                         folder->place.subfolder(static_cast<int>(i), folder->slotCount())});
            }
        }
        folder->untaken = folder->unopened;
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

// Under the lock: drops what was read ahead below folder and not taken, and
// what is being read for it, and lets go of the held handles.
void ReadAhead::abandon(Folder& folder)
{
    folder.abandoned = true;
    int reading = 0;
    for (int i = 0; i < folder.slotCount(); ++i) {
        Slot& slot = folder.subfolderSlots[i];
        const SlotState state = slot.state.load(std::memory_order_relaxed);
        if (state == SlotState::Reading)
            ++reading;
        if (state == SlotState::Ready) {
            FolderRef child = std::move(slot.folder);
            m_bytes.fetch_sub(child->bytes, std::memory_order_relaxed);
            m_held.fetch_sub(1, std::memory_order_relaxed);
            abandon(*child);
        }
        if (state == SlotState::Pending || state == SlotState::Ready)
            slot.state.store(SlotState::Taken, std::memory_order_relaxed);
    }
    folder.untaken = 0;
    // A worker reading a subfolder reads through the handle: the last of
    // them lets go of it.
    folder.unopened = reading;
    if (reading == 0 && folder.open) {
        folder.open.reset();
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
    if (next.parent->subfolderSlots[next.index].state.load(std::memory_order_relaxed) !=
        SlotState::Pending)
        return true;
    const int scale = windowScale();
    return m_held.load(std::memory_order_relaxed) < MostListings * scale &&
           m_bytes.load(std::memory_order_relaxed) < MostBytes * scale && m_open < MostOpen * scale;
}

int ReadAhead::windowScale() const
{
    return m_latestRead && LaterInWalk()(*m_latestRead, m_queue.top()) ? LateWindowScale : 1;
}

void ReadAhead::wakeWorker()
{
    // A full window wakes nobody until a quarter of it is taken: waking a
    // worker for every folder the walk takes costs more than the folder.
    if (m_idle == 0 || !mayStart())
        return;
    const int scale = windowScale();
    const bool roomy = m_held.load(std::memory_order_relaxed) * 4 < MostListings * scale * 3 &&
                       m_bytes.load(std::memory_order_relaxed) * 4 <
                           MostBytes * static_cast<std::size_t>(scale) * 3;
    if (roomy)
        m_wake.notify_one();
}

void ReadAhead::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_stopped)
            return;
        if (mayStart()) {
            readNext(lock);
            continue;
        }
        // With folders queued, only room is missing: the walk wakes a worker
        // once it has taken a quarter of the window.
        if (!m_queue.empty()) {
            const int scale = windowScale();
            m_wakeBelow.store(MostListings * scale * 3 / 4, std::memory_order_relaxed);
            m_wakeBelowBytes.store(MostBytes * static_cast<std::size_t>(scale) * 3 / 4,
                                   std::memory_order_relaxed);
        }
        ++m_idle;
        m_wake.wait(lock);
        --m_idle;
    }
}

// Under the lock, which it lets go of while reading: reads the earliest
// folder of the queue and leaves it ready to take.
void ReadAhead::readNext(std::unique_lock<std::mutex>& lock)
{
    Pending next = m_queue.top();
    m_queue.pop();
    Slot& slot = next.parent->subfolderSlots[next.index];
    if (slot.state.load(std::memory_order_relaxed) != SlotState::Pending)
        return; // the walk read it itself, or left its parent
    slot.state.store(SlotState::Reading, std::memory_order_relaxed);
    m_held.fetch_add(1, std::memory_order_relaxed);
    wakeWorker();
    lock.unlock();
    FolderRef folder = read(next.parent, next.index);
    lock.lock();
    if (next.parent->abandoned) {
        m_held.fetch_sub(1, std::memory_order_relaxed);
        slot.state.store(SlotState::Taken, std::memory_order_relaxed);
        if (--next.parent->unopened == 0 && next.parent->open) {
            next.parent->open.reset();
            --m_open;
        }
        if (m_awaitedParent == next.parent.get() && m_awaitedIndex == next.index)
            m_ready.notify_one();
        return;
    }
    adopt(folder);
    m_bytes.fetch_add(folder->bytes, std::memory_order_relaxed);
    slot.folder = std::move(folder);
    slot.state.store(SlotState::Ready, std::memory_order_release);
    if (!m_latestRead || LaterInWalk()(next, *m_latestRead))
        m_latestRead = next;
    if (m_awaitedParent == next.parent.get() && m_awaitedIndex == next.index)
        m_ready.notify_one();
    // New subfolders may be queued for the other workers.
    wakeWorker();
}

ReadAhead::Place ReadAhead::Place::subfolder(int index, int count) const
{
    Place place;
    const unsigned __int128 share = exact ? (end - start - 1) / static_cast<unsigned>(count) : 0;
    if (share == 0) {
        place.exact = false;
        return place;
    }
    // The last subfolder is walked first, so it gets the lowest share.
    place.start = start + 1 + share * static_cast<unsigned>(count - 1 - index);
    place.end = place.start + share;
    return place;
}

bool ReadAhead::LaterInWalk::operator()(const Pending& a, const Pending& b) const
{
    if (a.place.exact && b.place.exact)
        return a.place.start > b.place.start;
    return byParents(a, b);
}

// The walk goes depth first, from a folder's last subfolder to its first.
// Positions are "subfolder index of parent"; a folder's position comes
// before all positions inside it.
bool ReadAhead::LaterInWalk::byParents(const Pending& a, const Pending& b)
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
