#include "filesearch/ReadAhead.h"

#include <algorithm>
#include <cerrno>
#include <sched.h>
#include <utility>

enum class SlotState : std::uint8_t
{
    NotWalkable,
    Pending, // known, nobody reading it
    Reading,
    Ready,   // read ahead, waiting in its slot
    Taken,   // by the walk, or let go of while still Pending or Ready
    Dropped, // let go of while being read: its reader drops what it read
};

namespace {

// Past this, the buffer a thread reads folders into is given back rather than
// kept for its next folder: a folder of many names leaves no large buffer
// behind.
constexpr std::size_t LargestEntriesKept = std::size_t{256} << 10;

// One subfolder of a read folder. Whoever moves its state from Pending to
// Reading reads it; a worker that read it stores the folder, then moves the
// state on to Ready, and only the walk takes a Ready folder out. The walk
// may let go of a slot in any state, each change made by one exchange, so
// a worker finishing its read sees whether the walk still wants it.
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
    std::shared_ptr<const FolderListing> listing; // with its matches, given a pattern
    std::size_t bytes = 0;
    bool early = false; // read ahead of its turn, and counted as such

    // Held while a walkable subfolder is still to be opened through it.
    std::unique_ptr<OpenFolder> open;
    // Walkable subfolders neither opened yet nor let go of: whoever brings
    // it to 0 closes the handle.
    std::atomic<int> unopened{0};
    int walkable = 0;
    std::unique_ptr<Slot[]> subfolderSlots; // one per subfolder of listing
    // Walkable subfolders not yet taken: only the walk changes it.
    int untaken = 0;

    int slotCount() const { return listing ? static_cast<int>(listing->folderCount()) : 0; }
    SlotState state(int index) const
    {
        return subfolderSlots[index].state.load(std::memory_order_acquire);
    }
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
    : m_reader(reader), m_pattern(std::move(pattern)), m_workerCount(workers)
{
    m_running.store(workers, std::memory_order_relaxed);
    for (int i = 0; i < workers; ++i)
        m_workers.emplace_back([this, i] {
            work(i == 0);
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
    if (m_start)
        abandon(*m_start);
}

void ReadAhead::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopped.store(true, std::memory_order_relaxed);
    }
    m_wake.notify_all();
}

ReadAhead::Taken ReadAhead::start(std::shared_ptr<const FolderListing> listing,
                                  std::unique_ptr<OpenFolder> open)
{
    auto folder = std::make_shared<Folder>();
    folder->listing = std::move(listing);
    folder->open = std::move(open);
    prepare(*folder);
    m_start = folder;
    if (m_workerCount > 0 && folder->walkable > 0) {
        const std::lock_guard lock(m_mutex);
        enqueue(folder);
    }
    return {0, folder->listing.get(), folder};
}

const std::shared_ptr<const FolderListing>& ReadAhead::listingOf(const FolderRef& folder)
{
    return folder->listing;
}

ReadAhead::Taken ReadAhead::take(const FolderRef& parent, int index)
{
    if (index < 0 || index >= parent->slotCount())
        return {EBADF, nullptr, nullptr};
    Slot& slot = parent->subfolderSlots[index];
    FolderRef folder;
    SlotState state = slot.state.load(std::memory_order_acquire);
    if (state == SlotState::Pending &&
        slot.state.compare_exchange_strong(state, SlotState::Reading, std::memory_order_acquire)) {
        // Nobody has started on it: the walk reads it now, and its
        // subfolders are queued for the workers.
        folder = read(parent, index);
        slot.state.store(SlotState::Taken, std::memory_order_relaxed);
        --parent->untaken;
        if (m_workerCount > 0 && folder->walkable > 0) {
            const std::lock_guard lock(m_mutex);
            enqueue(folder);
        }
    } else {
        if (state == SlotState::Reading) {
            // The walk waits for it rather than read other folders meanwhile:
            // the next in the queue may be a folder of half a million names,
            // and a Cancel must not wait for that to be read.
            m_awaited.store(&slot, std::memory_order_seq_cst);
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [&] {
                    return slot.state.load(std::memory_order_seq_cst) != SlotState::Reading;
                });
            }
            m_awaited.store(nullptr, std::memory_order_relaxed);
            state = slot.state.load(std::memory_order_acquire);
        }
        if (state != SlotState::Ready)
            return {EBADF, nullptr, nullptr};
        folder = takeReady(*parent, index);
    }

    if (folder->failure)
        std::rethrow_exception(folder->failure);
    if (folder->error != 0)
        return {folder->error, nullptr, nullptr};
    const FolderListing* listing = folder->listing.get();
    return {0, listing, std::move(folder)};
}

// Only the walk takes a folder out of a Ready slot, and nothing else touches
// the slot after that.
ReadAhead::FolderRef ReadAhead::takeReady(Folder& parent, int index)
{
    Slot& slot = parent.subfolderSlots[index];
    FolderRef folder = std::move(slot.folder);
    slot.state.store(SlotState::Taken, std::memory_order_relaxed);
    --parent.untaken;
    if (folder->early) {
        // Its bytes count until the walk leaves it: the next big folder is
        // not read early while the walk still holds this one.
        releaseEarly(1, 0);
        return folder;
    }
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
    if (folder->untaken > 0)
        abandon(*folder);
    if (folder->early)
        releaseEarly(0, folder->bytes);
}

ReadAhead::FolderRef ReadAhead::read(const FolderRef& parent, int index)
{
    auto folder = std::make_shared<Folder>();
    folder->parent = parent;
    folder->index = index;
    folder->depth = parent->depth + 1;
    // Only the workers' queue orders folders by their places.
    if (m_workerCount > 0)
        folder->place = parent->place.subfolder(index, parent->slotCount());
    // The parent stays open while this subfolder is unopened, and its
    // listing never changes. The name and the entries are read into room
    // kept for the thread's next folder; only a listing is made anew.
    thread_local std::string name;
    thread_local FolderEntries entries;
    name = parent->listing->folderName(index);
    try {
        // A reader keeps no handle of a folder it found no subfolder in.
        folder->error = parent->open
                            ? m_reader.readSubfolder(*parent->open, name, entries, &folder->open)
                            : EBADF;
        if (folder->error == 0) {
            folder->listing = FolderListing::of(entries, pattern());
            folder->bytes = folder->listing->bytes();
        }
        if (entries.capacity() > LargestEntriesKept)
            entries = FolderEntries();
    } catch (...) {
        folder->failure = std::current_exception();
        folder->listing.reset();
        folder->open.reset();
    }
    releaseHandle(*parent);
    prepare(*folder);
    return folder;
}

// Before anyone else sees folder: the slots of its subfolders, and its
// handle kept only while a walkable one is to be opened through it.
void ReadAhead::prepare(Folder& folder)
{
    if (folder.listing) {
        const FolderListing& listing = *folder.listing;
        if (listing.folderCount() > 0) // most folders have no subfolders
            folder.subfolderSlots = std::make_unique<Slot[]>(listing.folderCount());
        for (std::size_t i = 0; i < listing.folderCount(); ++i) {
            if (listing.walkable(i)) {
                folder.subfolderSlots[i].state.store(SlotState::Pending, std::memory_order_relaxed);
                ++folder.walkable;
            }
        }
    }
    folder.untaken = folder.walkable;
    folder.unopened.store(folder.walkable, std::memory_order_relaxed);
    if (folder.walkable > 0 && folder.open)
        m_open.fetch_add(1, std::memory_order_relaxed);
    else
        folder.open.reset();
}

void ReadAhead::releaseHandle(Folder& folder)
{
    if (folder.unopened.fetch_sub(1, std::memory_order_acq_rel) == 1 && folder.open) {
        folder.open.reset();
        m_open.fetch_sub(1, std::memory_order_relaxed);
    }
}

bool ReadAhead::publish(Folder& parent, int index, FolderRef folder)
{
    Slot& slot = parent.subfolderSlots[index];
    const std::size_t bytes = folder->bytes;
    const bool early = folder->early;
    (early ? m_earlyBytes : m_bytes).fetch_add(bytes, std::memory_order_relaxed);
    slot.folder = std::move(folder);
    SlotState state = SlotState::Reading;
    if (slot.state.compare_exchange_strong(state, SlotState::Ready, std::memory_order_seq_cst)) {
        if (m_awaited.load(std::memory_order_seq_cst) == &slot) {
            // The walk checks the state under the lock before it sleeps.
            {
                const std::lock_guard lock(m_mutex);
            }
            m_ready.notify_one();
        }
        return true;
    }
    // The walk has let go of the parent: nobody else knows of this folder.
    const FolderRef dropped = std::move(slot.folder);
    (early ? m_earlyBytes : m_bytes).fetch_sub(bytes, std::memory_order_relaxed);
    (early ? m_earlyHeld : m_held).fetch_sub(1, std::memory_order_relaxed);
    abandon(*dropped);
    return false;
}

// Drops what was read ahead below folder and not taken, marks what is being
// read for it to be dropped by its reader, and lets go of the held handles.
// On the walk's thread, or on a worker's for a folder nobody else knows of.
void ReadAhead::abandon(Folder& folder)
{
    for (int i = 0; i < folder.slotCount(); ++i) {
        Slot& slot = folder.subfolderSlots[i];
        SlotState state = slot.state.load(std::memory_order_acquire);
        for (bool done = false; !done;) {
            switch (state) {
            case SlotState::Pending:
                done = slot.state.compare_exchange_weak(state, SlotState::Taken,
                                                        std::memory_order_acquire);
                if (done)
                    releaseHandle(folder);
                break;
            case SlotState::Reading:
                // Its reader lets go of the handle once it has opened it.
                done = slot.state.compare_exchange_weak(state, SlotState::Dropped,
                                                        std::memory_order_acquire);
                break;
            case SlotState::Ready: {
                const FolderRef child = std::move(slot.folder);
                slot.state.store(SlotState::Taken, std::memory_order_relaxed);
                if (child->early) {
                    releaseEarly(1, child->bytes);
                } else {
                    m_bytes.fetch_sub(child->bytes, std::memory_order_relaxed);
                    m_held.fetch_sub(1, std::memory_order_relaxed);
                }
                abandon(*child);
                done = true;
                break;
            }
            default:
                done = true;
            }
        }
    }
    folder.untaken = 0;
}

void ReadAhead::enqueue(const FolderRef& folder)
{
    const int index = folder->slotCount() - 1;
    m_queue.push_back({folder, index, folder->place.subfolder(index, folder->slotCount())});
    std::push_heap(m_queue.begin(), m_queue.end(), LaterInWalk());
    m_queued += folder->walkable;
    wakeWorker();
}

int ReadAhead::nextPending(const Folder& folder, int from)
{
    for (int i = from; i >= 0; --i) {
        const SlotState state = folder.state(i);
        if (state == SlotState::Pending)
            return i;
        if (state != SlotState::NotWalkable)
            --m_queued; // read by the walk, or let go of
    }
    return -1;
}

void ReadAhead::claim(std::vector<Pending>& claimed, int want)
{
    // The entry taken off the heap stands for its parent's subfolders from
    // index on (none when index is -1), and goes back in that place.
    const auto requeue = [this](Pending& entry, int index) {
        if (index < 0) {
            m_queue.pop_back();
            return;
        }
        entry.index = index;
        entry.place = entry.parent->place.subfolder(index, entry.parent->slotCount());
        std::push_heap(m_queue.begin(), m_queue.end(), LaterInWalk());
    };
    while (static_cast<int>(claimed.size()) < want && !m_queue.empty()) {
        std::pop_heap(m_queue.begin(), m_queue.end(), LaterInWalk());
        Pending& next = m_queue.back();
        const Folder& parent = *next.parent;
        const int index = nextPending(parent, next.index);
        if (index != next.index) {
            // What the entry stood for starts later now: it is ordered again.
            requeue(next, index);
            continue;
        }
        if (!roomFor(next)) {
            std::push_heap(m_queue.begin(), m_queue.end(), LaterInWalk());
            break;
        }
        claimed.push_back(next);
        m_held.fetch_add(1, std::memory_order_relaxed);
        --m_queued;
        requeue(next, index > 0 ? nextPending(parent, index - 1) : -1);
    }
}

int ReadAhead::claimSize() const
{
    // Enough for every worker to claim as many; and one at a time while the
    // workers are barely ahead of the walk, which would otherwise catch up
    // with a batch one worker holds and read its folders itself, one by one.
    const int ahead = m_held.load(std::memory_order_relaxed) / (4 * m_workerCount);
    return std::clamp(std::min(m_queued / (2 * m_workerCount), ahead), 1, MostClaimed);
}

bool ReadAhead::roomFor(const Pending& next) const
{
    // While the queue's next folder comes before one already read, the
    // window may hold more.
    const int scale = m_latestRead && LaterInWalk()(*m_latestRead, next) ? LateWindowScale : 1;
    return m_held.load(std::memory_order_relaxed) < MostListings * scale &&
           m_bytes.load(std::memory_order_relaxed) < MostBytes * scale &&
           m_open.load(std::memory_order_relaxed) < MostOpen * scale;
}

void ReadAhead::wakeWorker()
{
    // A full window wakes nobody until a quarter of it is taken: waking a
    // worker for every folder the walk takes costs more than the folder.
    if (m_idle == 0 || m_queue.empty() || !roomFor(m_queue.front()))
        return;
    const Pending& next = m_queue.front();
    const int scale = m_latestRead && LaterInWalk()(*m_latestRead, next) ? LateWindowScale : 1;
    const bool roomy = m_held.load(std::memory_order_relaxed) * 4 < MostListings * scale * 3 &&
                       m_bytes.load(std::memory_order_relaxed) * 4 <
                           MostBytes * static_cast<std::size_t>(scale) * 3;
    if (roomy)
        m_wake.notify_one();
}

void ReadAhead::work(bool readsEarly)
{
    std::vector<Pending> claimed;
    std::optional<Pending> latest; // of the folders this worker read since it last claimed
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (latest && (!m_latestRead || LaterInWalk()(*latest, *m_latestRead)))
            m_latestRead = std::move(latest);
        latest.reset();
        if (m_stopped.load(std::memory_order_relaxed))
            return;
        // The worker that reads early does so first once a quarter of the
        // window is read, so the walk is not short of folders: were it to
        // wait for the window to fill, the others would often come to a big
        // folder before it did.
        if (readsEarly && m_held.load(std::memory_order_relaxed) >= MostListings / 4) {
            if (const std::optional<Pending> early = claimEarly()) {
                readEarly(*early, lock);
                continue;
            }
        }
        claim(claimed, claimSize());
        if (claimed.empty()) {
            if (const std::optional<Pending> early = readsEarly ? claimEarly() : std::nullopt) {
                readEarly(*early, lock);
                continue;
            }
            // With folders queued, only room is missing: the walk wakes a
            // worker once it has taken a quarter of the window.
            if (!m_queue.empty()) {
                const int scale = m_latestRead && LaterInWalk()(*m_latestRead, m_queue.front())
                                      ? LateWindowScale
                                      : 1;
                m_wakeBelow.store(MostListings * scale * 3 / 4, std::memory_order_relaxed);
                m_wakeBelowBytes.store(MostBytes * static_cast<std::size_t>(scale) * 3 / 4,
                                       std::memory_order_relaxed);
            }
            ++m_idle;
            m_wake.wait(lock);
            --m_idle;
            continue;
        }
        // More may be queued for the other workers.
        wakeWorker();
        lock.unlock();
        readClaimed(claimed, lock, latest);
        claimed.clear();
        lock.lock();
    }
}

void ReadAhead::readClaimed(std::vector<Pending>& claimed, std::unique_lock<std::mutex>& lock,
                            std::optional<Pending>& latest)
{
    for (Pending& next : claimed) {
        Folder& parent = *next.parent;
        SlotState state = SlotState::Pending;
        // The walk may have read it itself meanwhile, or left its parent.
        if (m_stopped.load(std::memory_order_relaxed) ||
            !parent.subfolderSlots[next.index].state.compare_exchange_strong(
                state, SlotState::Reading, std::memory_order_acquire)) {
            m_held.fetch_sub(1, std::memory_order_relaxed);
            continue;
        }
        FolderRef folder = read(next.parent, next.index);
        const bool queue = folder->walkable > 0;
        const FolderRef queued = queue ? folder : nullptr;
        if (!publish(parent, next.index, std::move(folder)))
            continue;
        if (queue) {
            // Its subfolders come next in the walk: queued at once, for the
            // idle workers to start on.
            lock.lock();
            enqueue(queued);
            if (!m_latestRead || LaterInWalk()(next, *m_latestRead))
                m_latestRead = next;
            lock.unlock();
        }
        latest = std::move(next);
    }
}

std::optional<ReadAhead::Pending> ReadAhead::claimEarly()
{
    // Only one worker reads early, one folder at a time, so what is read
    // early stays within its bounds however big a folder turns out to be.
    if (m_earlyHeld.load(std::memory_order_relaxed) >= MostEarly ||
        m_earlyBytes.load(std::memory_order_relaxed) >= MostEarlyBytes ||
        m_open.load(std::memory_order_relaxed) >= MostOpen)
        return std::nullopt;
    for (;;) {
        // Each entry's next Pending slot; entries are few (one per folder
        // with subfolders still to read), and this runs only while the
        // window is full. The entries are left as they are, for claim to
        // pass over what is taken here.
        std::optional<Pending> best;
        for (const Pending& entry : m_queue) {
            const Folder& parent = *entry.parent;
            if (best && parent.depth > best->parent->depth)
                continue;
            int index = entry.index;
            while (index >= 0 && parent.state(index) != SlotState::Pending)
                --index;
            if (index < 0)
                continue;
            Pending candidate{entry.parent, index,
                              parent.place.subfolder(index, parent.slotCount())};
            if (!best || parent.depth < best->parent->depth || LaterInWalk()(*best, candidate))
                best = std::move(candidate);
        }
        if (!best)
            return std::nullopt;
        // The walk, or a worker with a batch claimed, may have moved the
        // slot on since it was looked at; then the next is looked for.
        SlotState state = SlotState::Pending;
        if (best->parent->subfolderSlots[best->index].state.compare_exchange_strong(
                state, SlotState::Reading, std::memory_order_acquire)) {
            m_earlyHeld.fetch_add(1, std::memory_order_relaxed);
            return best;
        }
    }
}

void ReadAhead::readEarly(const Pending& next, std::unique_lock<std::mutex>& lock)
{
    lock.unlock();
    FolderRef folder = read(next.parent, next.index);
    folder->early = true;
    const bool queue = folder->walkable > 0;
    const FolderRef queued = queue ? folder : nullptr;
    const bool kept = publish(*next.parent, next.index, std::move(folder));
    lock.lock();
    if (kept && queue)
        enqueue(queued);
}

void ReadAhead::releaseEarly(int folders, std::size_t released)
{
    const int held = m_earlyHeld.fetch_sub(folders, std::memory_order_relaxed);
    const std::size_t bytes = m_earlyBytes.fetch_sub(released, std::memory_order_relaxed);
    // A worker that found neither room in the window nor early room sleeps
    // until a quarter of the window is taken; early room is woken for here,
    // and only the worker that reads early can use it, whichever one of the
    // sleepers that is.
    if ((held >= MostEarly && held - folders < MostEarly) ||
        (bytes >= MostEarlyBytes && bytes - released < MostEarlyBytes)) {
        const std::lock_guard lock(m_mutex);
        if (m_idle > 0)
            m_wake.notify_all();
    }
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
