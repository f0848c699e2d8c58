#include "platform/linux/PosixFolderReader.h"

#include "platform/linux/EntryKind.h"
#include "platform/linux/MountPoints.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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

int list(const PosixOpenFolder& folder, FolderEntries& entries)
{
    // getdents64 straight into a buffer on the stack: no DIR and its buffer
    // to allocate, and none of fdopendir's own fstat and fcntl.
    alignas(dirent64) char buffer[32768];
    for (;;) {
        const ssize_t got = getdents64(folder.fd, buffer, sizeof buffer);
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
            const char* name = entry->d_name;
            if (isDot(name))
                continue;
            const MountPoints::Folder* below = MountPoints::below(folder.place, name);
            FolderEntry::Kind kind = FolderEntry::Kind::File;
            if (entryKind(folder.fd, name, entry->d_type, folder.device, below && below->mounted,
                          kind))
                entries.add(name, kind);
        }
    }
}

// Reads the folder open at fd, which it takes over. parent, when given, is
// the folder it was opened through, whose device it must be on.
int readOpened(int fd, const PosixOpenFolder* parent,
               const std::shared_ptr<const MountPoints>& mounts, const MountPoints::Folder* place,
               FolderEntries& entries, std::unique_ptr<OpenFolder>* opened)
{
    if (fd < 0)
        return errno;
    auto folder = std::make_unique<PosixOpenFolder>(fd); // closes fd on every return
    struct stat st;
    if (fstat(fd, &st) != 0)
        return errno;
    if (parent && st.st_dev != parent->device)
        return EXDEV;
    folder->device = st.st_dev;
    if (place) {
        folder->mounts = mounts;
        folder->place = place;
    }
    const int error = list(*folder, entries);
    if (error == 0 && opened)
        *opened = std::move(folder);
    return error;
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
    return readOpened(fd, nullptr, mounts, place, entries, opened);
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
    // With O_NOFOLLOW a folder that was swapped for a link fails (ENOTDIR).
    const int fd = openat(folder.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return readOpened(fd, &folder, folder.mounts, place, entries, opened);
}
