#pragma once

#include "filesearch/FilePattern.h"
#include "filesearch/FolderListing.h"
#include "platform/FolderReader.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Reads the folders a walk will enter next on worker threads, so that the
// walk, which stays on its own thread and in its own order, finds each
// listing ready when it gets there. Workers read the earliest folders in the
// walk's order that nobody has read yet, each one through its parent's open
// handle, as the walk would; one of them also reads a bounded number of
// folders near the top of the tree ahead of their turn. A folder the walk
// wants before any worker has started on it is read by the walk itself, so
// the walk never waits for a queue, and with no workers at all this is the
// plain serial walk. Given a pattern, whoever reads a folder also picks its
// matching files, so the walk only appends them.
//
// Each subfolder has a slot whose state says who has it: whoever moves it
// from Pending to Reading reads it, a worker or the walk, and the walk takes
// a Ready folder out of it. None of that takes a lock. The lock guards only
// the queue of folders still to read, and workers take it once for a batch
// of folders and once for each folder read that has subfolders to queue,
// not for every folder they read.
class ReadAhead
{
public:
    // One folder read for the walk, or the failure of reading it.
    struct Folder;
    using FolderRef = std::shared_ptr<Folder>;

    struct Taken
    {
        int error = 0;
        // With its matches, given a pattern; held by folder, so taking a
        // folder takes no count of its listing.
        const FolderListing* listing = nullptr;
        FolderRef folder; // what to take the folder's own subfolders from
    };
    // The listing folder holds, for as long as it does: what the folder list
    // shows while the walk is in folder.
    static const std::shared_ptr<const FolderListing>& listingOf(const FolderRef& folder);

    // Bounds of what is read ahead and not yet taken, so the workers never
    // run far ahead of the walk in memory or descriptors.
    static constexpr int MostListings = 1024;
    static constexpr std::size_t MostBytes = 1u << 20;
    static constexpr int MostOpen = 256; // folders held open for their subfolders
    // While a big folder is being listed, the workers read on past it, and
    // its subfolders then come before all they read. Those may take the
    // window as far again, so the walk does not have to read them itself.
    static constexpr int LateWindowScale = 2;

    // One worker reads the folders nearest the top of the tree ahead of
    // their turn, up to these many untaken and these bytes held: a folder of
    // 50,000 names, which takes a worker far longer to read than the walk
    // takes to pass the window, is then read long before the walk gets
    // there, instead of the walk waiting for it with the workers idle.
    // Folders near the top are few, so a few hundred reach the next big one.
    static constexpr int MostEarly = 256;
    static constexpr std::size_t MostEarlyBytes = 1u << 20;

    // One worker per processor this process may run on, up to MostWorkers,
    // and none on a single processor, where the walk reads best itself.
    // Workers take the lock once for a batch of folders, so a fourth no
    // longer waits on the others; past four the walk, which takes every
    // folder in order on its own thread, gains nothing from more.
    static constexpr int MostWorkers = 4;
    // A worker claims up to this many folders at a time, fewer while few
    // are queued, so that the others find work too.
    static constexpr int MostClaimed = 8;
    static int defaultWorkers();

    // pattern, when given, is matched against every folder read.
    ReadAhead(FolderReader& reader, int workers, std::optional<FilePattern> pattern = {});
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The walk's start folder, already read and held open by the caller, and
    // listed with pattern().
    Taken start(std::shared_ptr<const FolderListing> listing, std::unique_ptr<OpenFolder> open);

    // Subfolder index of parent: ready, waited for while a worker reads it,
    // or read here. Each walkable subfolder can be taken once; a failure a
    // reader threw is thrown here. Only the walk's thread takes.
    Taken take(const FolderRef& parent, int index);

    // The walk is done with folder: whatever below it was read ahead and not
    // taken (the walk was cancelled or ended early) is dropped.
    void leave(const FolderRef& folder);

    // The pattern every folder read is matched against, or null.
    const FilePattern* pattern() const { return m_pattern ? &*m_pattern : nullptr; }

    // The workers start no further folder; what was read and not taken is
    // dropped when this object goes. Returns at once.
    void stop();
    // After stop: every worker has finished what it was reading, so this
    // object goes without waiting.
    bool finished() const { return m_running.load(std::memory_order_acquire) == 0; }

private:
    // A folder's place in the walk's order. The walk's tree is laid over
    // the numbers from 0 to 2^128 - 1: each folder owns a stretch of them,
    // starting with its own, and shares the rest among its subfolders in the
    // order the walk enters them (the last one first). Of two folders, the
    // one whose place starts lower comes first in the walk, so the queue
    // orders them by one number. A subfolder of a tree so wide and deep that
    // its share would be empty has no exact place; it, and what lies below
    // it, are ordered by their chains of parents instead.
    struct Place
    {
        unsigned __int128 start = 0;
        unsigned __int128 end = ~static_cast<unsigned __int128>(0);
        bool exact = true;

        // The place of subfolder index of count, of a folder at this place.
        Place subfolder(int index, int count) const;
    };
    // Subfolder index of parent, at place. In the queue it stands for the
    // parent's walkable subfolders from index down to 0 that are still to
    // read: one entry per folder, however many subfolders it has.
    struct Pending
    {
        FolderRef parent;
        int index;
        Place place;
    };
    // Orders the queue's heap so that its top is the earliest in the walk's
    // order.
    struct LaterInWalk
    {
        bool operator()(const Pending& a, const Pending& b) const;
        // By the chains of parents, for folders without an exact place.
        static bool byParents(const Pending& a, const Pending& b);
    };

    // Reads subfolder index of parent, whose slot the caller has moved to
    // Reading, and makes the slots of its own subfolders.
    FolderRef read(const FolderRef& parent, int index);
    void prepare(Folder& folder);
    // One subfolder of folder is opened, or will never be: the last one lets
    // go of folder's handle.
    void releaseHandle(Folder& folder);
    FolderRef takeReady(Folder& parent, int index);
    // Leaves a worker's folder in its slot for the walk; false when the walk
    // has left the parent meanwhile, and the folder is dropped.
    bool publish(Folder& parent, int index, FolderRef folder);
    void abandon(Folder& folder);

    // Under the lock, from here on.
    // Queues folder's walkable subfolders, and wakes a worker for them.
    void enqueue(const FolderRef& folder);
    // Up to want of the earliest folders still to read, as far as the window
    // has room; each is counted as held from now on.
    void claim(std::vector<Pending>& claimed, int want);
    // For a worker that finds no room in the window: the folder nearest the
    // top of the tree still to read, earliest in the walk's order of those
    // at its depth, with its slot moved to Reading and counted as held
    // early; none when the early bounds are reached.
    std::optional<Pending> claimEarly();
    // Reads the folder claimEarly gave, and queues its subfolders.
    void readEarly(const Pending& next, std::unique_lock<std::mutex>& lock);
    // Folders read early are taken, and bytes read early are let go of: a
    // folder's count when the walk takes it, its bytes when the walk leaves
    // it, both when it is dropped untaken.
    void releaseEarly(int folders, std::size_t bytes);
    // How many folders a worker claims at a time.
    int claimSize() const;
    bool roomFor(const Pending& next) const;
    // The highest index up to from whose slot is Pending, or -1; counts
    // the walkable slots passed over in m_queued.
    int nextPending(const Folder& folder, int from);
    // Wakes one idle worker when there is something it may start: one at a
    // time, each woken one passing it on, since waking them all for every
    // folder costs more than reading it.
    void wakeWorker();
    // readsEarly: this worker, and only this one, reads folders early. A big
    // folder leaves room behind in the heap of the thread that read it,
    // which one worker then reuses for the next, rather than each worker
    // keeping room for one.
    void work(bool readsEarly);
    // Without the lock: reads the claimed folders in order.
    void readClaimed(std::vector<Pending>& claimed, std::unique_lock<std::mutex>& lock,
                     std::optional<Pending>& latest);

    FolderReader& m_reader;
    const std::optional<FilePattern> m_pattern; // only read, so shared by every thread
    FolderRef m_start;
    std::mutex m_mutex;
    std::condition_variable m_wake;  // workers: something to read, or room to read it
    std::condition_variable m_ready; // the walk: a folder it waits for is read
    std::vector<Pending> m_queue;    // a heap by LaterInWalk
    int m_queued = 0;                // walkable subfolders the queue stands for, about
    int m_idle = 0;                  // workers waiting on m_wake
    // The latest folder in the walk's order among those read ahead, if any.
    // Once the walk has taken it, every folder still to read comes after it,
    // so it widens the window no more.
    std::optional<Pending> m_latestRead;
    // The slot whose folder the walk waits for, if any; only its reading
    // wakes the walk.
    std::atomic<const void*> m_awaited{nullptr};
    // Folders claimed, being read or read ahead and not taken, their
    // listings' bytes, and folders held open for their subfolders.
    std::atomic<int> m_held{0};
    std::atomic<std::size_t> m_bytes{0};
    std::atomic<int> m_open{0};
    // The same for folders read early (claimEarly), which the window's
    // counts leave out.
    std::atomic<int> m_earlyHeld{0};
    std::atomic<std::size_t> m_earlyBytes{0};
    // Set by a worker that sleeps for want of room: once the window holds
    // fewer listings and bytes than these, the walk wakes a worker (0: nobody
    // waits for room).
    std::atomic<int> m_wakeBelow{0};
    std::atomic<std::size_t> m_wakeBelowBytes{0};
    std::atomic<bool> m_stopped{false};
    const int m_workerCount; // set before any worker starts, unlike m_workers
    std::vector<std::thread> m_workers;
    std::atomic<int> m_running{0}; // workers that have not returned
};
