#include "platform/linux/PosixFolderReader.h"

#include "platform/linux/EntryKind.h"
#include "platform/linux/MountPoints.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The descriptor of a read folder, the device it is on, which its subfolders
// must share to be entered, and its place among the mount points when one
// is at or below it.
class PosixOpenFolder : public OpenFolder
{
public:
    explicit PosixOpenFolder(int fd) : fd(fd) {}
    ~PosixOpenFolder() override { close(fd); }
    PosixOpenFolder(const PosixOpenFolder&) = delete;
    PosixOpenFolder& operator=(const PosixOpenFolder&) = delete;

    const int fd;
    dev_t device = 0;
    std::shared_ptr<const MountPoints> mounts; // only with a place below
    const MountPoints::Folder* place = nullptr;
};

bool isDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The length of a record's name. The kernel ends every record 8-byte aligned
// right after the name's terminating zero and its padding (filldir64), so the
// terminator lies in the record's last eight bytes: one word finds it rather
// than a scan of the whole name, which every name of every folder took.
std::size_t nameLength(const dirent64* entry)
{
    constexpr std::size_t nameAt = offsetof(dirent64, d_name);
    const std::size_t room = entry->d_reclen - nameAt; // the name, its zero, padding
    if (room >= 8) {
        std::uint64_t word;
        std::memcpy(&word, entry->d_name + room - 8, sizeof word);
        // The lowest byte that is zero sets its top bit here; bytes above
        // it may be marked falsely, never one below it.
        constexpr std::uint64_t ones = 0x0101010101010101;
        const std::uint64_t zeros = (word - ones) & ~word & (0x80 * ones);
        if (zeros != 0)
            return room - 8 + static_cast<std::size_t>(__builtin_ctzll(zeros)) / 8;
    }
    return std::strlen(entry->d_name);
}

// Reads the folder open at fd, on device, at place among the mount points;
// hasSubfolder tells whether it holds a folder that could be entered.
int list(int fd, dev_t device, const MountPoints::Folder* place, FolderEntries& entries,
         bool& hasSubfolder)
{
    hasSubfolder = false;
    // getdents64 straight into a buffer on the stack: no DIR and its buffer
    // to allocate, and none of fdopendir's own fstat and fcntl.
    alignas(dirent64) char buffer[32768];
    for (;;) {
        const ssize_t got = getdents64(fd, buffer, sizeof buffer);
        if (got == 0)
            return 0;
        if (got < 0) {
            const int error = errno;
            entries.clear();
            return error;
        }
        // A packed entry is smaller than its record, so this is all the room
        // the records take.
        entries.reserveMore(static_cast<std::size_t>(got));
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            if (isDot(entry->d_name))
                continue;
            const std::string_view name(entry->d_name, nameLength(entry));
            // Most entries are files or folders, whose records say so: only
            // the others take entryKind's look at what they are.
            FolderEntry::Kind kind = FolderEntry::Kind::File;
            if (entry->d_type != DT_REG) {
                const MountPoints::Folder* below = MountPoints::below(place, name);
                const bool mountPoint = below && below->mounted;
                if (entry->d_type == DT_DIR)
                    kind =
                        mountPoint ? FolderEntry::Kind::OtherFileSystem : FolderEntry::Kind::Folder;
                else if (!entryKind(fd, entry->d_name, entry->d_type, device, mountPoint, kind))
                    continue;
                hasSubfolder = hasSubfolder || kind == FolderEntry::Kind::Folder;
            }
            entries.add(name, kind);
        }
    }
}

// Takes over fd, the folder to read, with the device it is on, and reads it.
int readOpened(int fd, dev_t device, const std::shared_ptr<const MountPoints>& mounts,
               const MountPoints::Folder* place, FolderEntries& entries,
               std::unique_ptr<OpenFolder>* opened)
{
    // Closes fd on every return but the one that hands it over.
    struct Closing
    {
        int fd;
        ~Closing()
        {
            if (fd >= 0)
                close(fd);
        }
    } closing{fd};
    bool hasSubfolder = false;
    const int error = list(fd, device, place, entries, hasSubfolder);
    // Most folders of a tree hold no subfolder: nothing is ever opened
    // through them, so they are closed here, and no handle is made for them.
    if (error != 0 || !opened || !hasSubfolder)
        return error;
    auto folder = std::make_unique<PosixOpenFolder>(fd);
    closing.fd = -1;
    folder->device = device;
    if (place) {
        folder->mounts = mounts;
        folder->place = place;
    }
    *opened = std::move(folder);
    return 0;
}

// Whether openat2 may be asked: kernels before 5.6 do not have it.
std::atomic<bool> haveOpenat2{true};

// Opens subfolder name of parent, not following a link (ENOTDIR) and not
// crossing into another mount (EXDEV): openat2 refuses the mount point in the
// same call, so the subfolder is on its parent's device and needs no fstat.
// Where openat2 is missing or filtered, openat and an fstat tell the same.
// Returns the descriptor, or -1 with errno set.
int openSubfolder(const PosixOpenFolder& parent, const char* name)
{
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    if (haveOpenat2.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = flags;
        how.resolve = RESOLVE_NO_XDEV;
        const long fd = syscall(SYS_openat2, parent.fd, name, &how, sizeof how);
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
            return static_cast<int>(fd);
        // A seccomp filter may refuse it with EPERM for this call only.
        if (errno == ENOSYS)
            haveOpenat2.store(false, std::memory_order_relaxed);
    }
    const int fd = openat(parent.fd, name, flags);
    if (fd < 0)
        return -1;
    struct stat st;
    const int error = fstat(fd, &st) != 0 ? errno : st.st_dev != parent.device ? EXDEV : 0;
    if (error == 0)
        return fd;
    close(fd);
    errno = error;
    return -1;
}

// Where the folder open at fd really is, links on the way resolved: what the
// kernel says of its descriptor.
std::string realPath(int fd)
{
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t length = readlink(link, path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path)
        return std::string();
    return std::string(path, static_cast<std::size_t>(length));
}

} // namespace

int PosixFolderReader::read(const std::string& path, FolderEntries& entries,
                            std::unique_ptr<OpenFolder>* opened)
{
    entries.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The mount table, read once here, serves every folder entered below.
    const std::shared_ptr<const MountPoints> mounts = MountPoints::read();
    const std::string where = realPath(fd);
    const MountPoints::Folder* place = where.empty() ? nullptr : mounts->at(where);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        close(fd);
        return error;
    }
    return readOpened(fd, st.st_dev, mounts, place, entries, opened);
}

int PosixFolderReader::readSubfolder(OpenFolder& parent, const std::string& name,
                                     FolderEntries& entries, std::unique_ptr<OpenFolder>* opened)
{
    entries.clear();
    const auto& folder = static_cast<const PosixOpenFolder&>(parent);
    const MountPoints::Folder* place = MountPoints::below(folder.place, name);
    // A mount point is not even opened: opening an automount point would
    // mount it.
    if (place && place->mounted)
        return EXDEV;
    // A folder that was swapped for a link fails (ENOTDIR), and one that
    // became a mount point since the mount table was read (EXDEV).
    const int fd = openSubfolder(folder, name.c_str());
    if (fd < 0)
        return errno;
    return readOpened(fd, folder.device, folder.mounts, place, entries, opened);
}
