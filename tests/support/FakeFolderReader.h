#pragma once

#include "platform/FolderReader.h"
#include "platform/linux/PosixFolderReader.h"

#include <atomic>
#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// The folder reader of tests. It reads the real file system, or, in memory,
// a made-up tree for trees that cannot be built in a temporary folder (the
// root itself, other mounted file systems). Either way it counts reads per
// folder, and chosen folders fail as unreadable ones do, or throw as an
// unexpected failure would. Reads may come from the search's read-ahead
// threads: the counts are kept under a lock, and the other members must be
// set before a search. It also counts the folders held open (each a
// descriptor on disk) and the most held at once.
class FakeFolderReader : public FolderReader
{
public:
    enum class Source
    {
        Disk,
        Memory, // the folders below; any other path does not exist
    };

    explicit FakeFolderReader(Source source = Source::Disk) : m_source(source) {}

    // An entry of a made-up folder.
    struct Entry
    {
        std::string name;
        FolderEntry::Kind kind = FolderEntry::Kind::File;
    };
    std::map<std::string, std::vector<Entry>> folders;
    std::map<std::string, int> reads;
    std::set<std::string> unreadable;
    std::set<std::string> throwing;
    // Folders found on another file system when entered through their
    // parent (EXDEV), as one not in the mount table is.
    std::set<std::string> otherDevice;
    // Runs after each successful read, on the thread that read.
    std::function<void(const std::string& path)> afterRead;

    std::thread::id owner() const { return m_owner; }
    int openNow() const { return m_open; }
    int mostOpen() const { return m_mostOpen; }
    int totalReads()
    {
        const std::lock_guard lock(m_mutex);
        int total = 0;
        for (const auto& [path, count] : reads)
            total += count;
        return total;
    }

    int read(const std::string& path, FolderEntries& entries,
             std::unique_ptr<OpenFolder>* opened = nullptr) override
    {
        return watch(path, entries, opened, [&](std::unique_ptr<OpenFolder>* real) {
            return m_source == Source::Disk ? m_disk.read(path, entries, real)
                                            : readMemory(path, entries);
        });
    }

    int readSubfolder(OpenFolder& parent, const std::string& name, FolderEntries& entries,
                      std::unique_ptr<OpenFolder>* opened = nullptr) override
    {
        auto& folder = static_cast<Held&>(parent);
        const std::string path =
            folder.path.back() == '/' ? folder.path + name : folder.path + '/' + name;
        if (otherDevice.count(path)) {
            entries.clear();
            return EXDEV;
        }
        return watch(path, entries, opened, [&](std::unique_ptr<OpenFolder>* real) {
            return m_source == Source::Disk
                       ? m_disk.readSubfolder(*folder.real, name, entries, real)
                       : readMemory(path, entries);
        });
    }

private:
    // The folder the caller holds: its path, and on disk the real reader's
    // open folder.
    struct Held : OpenFolder
    {
        explicit Held(FakeFolderReader& reader) : reader(reader)
        {
            const int open = ++reader.m_open;
            int most = reader.m_mostOpen;
            while (open > most && !reader.m_mostOpen.compare_exchange_weak(most, open)) {
            }
        }
        ~Held() override { --reader.m_open; }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

        FakeFolderReader& reader;
        std::string path;
        std::unique_ptr<OpenFolder> real;
    };

    template <typename ReadReal>
    int watch(const std::string& path, FolderEntries& entries, std::unique_ptr<OpenFolder>* opened,
              ReadReal readReal)
    {
        {
            const std::lock_guard lock(m_mutex);
            ++reads[path];
        }
        entries.clear();
        if (throwing.count(path))
            throw std::runtime_error("The disk stopped answering.");
        if (unreadable.count(path))
            return EACCES;
        // Counted from before the real folder is opened until it is let go of.
        std::unique_ptr<Held> held;
        if (opened) {
            held = std::make_unique<Held>(*this);
            held->path = path;
        }
        const int error = readReal(held ? &held->real : nullptr);
        if (error == 0 && opened)
            *opened = std::move(held);
        if (error == 0 && afterRead)
            afterRead(path);
        return error;
    }

    int readMemory(const std::string& path, FolderEntries& entries) const
    {
        const auto found = folders.find(path);
        if (found == folders.end())
            return ENOENT;
        for (const Entry& entry : found->second)
            entries.add(entry.name, entry.kind);
        return 0;
    }

    Source m_source;
    PosixFolderReader m_disk;
    std::mutex m_mutex;
    std::thread::id m_owner = std::this_thread::get_id();
    std::atomic<int> m_open{0};
    std::atomic<int> m_mostOpen{0};
};
