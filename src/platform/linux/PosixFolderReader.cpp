#include "platform/linux/PosixFolderReader.h"

#include <cerrno>
#include <cstddef>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The descriptor of a read folder and the device it is on, which its
// subfolders must share to be entered.
class PosixOpenFolder : public OpenFolder
{
public:
    explicit PosixOpenFolder(int fd) : fd(fd) {}
    ~PosixOpenFolder() override { close(fd); }
    PosixOpenFolder(const PosixOpenFolder&) = delete;
    PosixOpenFolder& operator=(const PosixOpenFolder&) = delete;

    const int fd;
    dev_t device = 0;
};

bool isDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool kindOfTarget(int dirFd, const char* name, FolderEntry::Kind& kind)
{
    struct stat st;
    if (fstatat(dirFd, name, &st, 0) != 0)
        return false;
    if (S_ISREG(st.st_mode)) {
        kind = FolderEntry::Kind::File;
        return true;
    }
    if (S_ISDIR(st.st_mode)) {
        kind = FolderEntry::Kind::FolderLink;
        return true;
    }
    return false;
}

// The kind of an entry from its directory record's type, with a stat only
// where the type is not enough: a folder's device tells a mount point, a
// link's target what it leads to, and some file systems give no type.
bool classify(int dirFd, const char* name, unsigned char type, dev_t folderDevice,
              FolderEntry::Kind& kind)
{
    if (type == DT_REG) {
        kind = FolderEntry::Kind::File;
        return true;
    }
    if (type == DT_LNK)
        return kindOfTarget(dirFd, name, kind);
    if (type != DT_DIR && type != DT_UNKNOWN)
        return false;
    struct stat st;
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISDIR(st.st_mode)) {
        kind = st.st_dev == folderDevice ? FolderEntry::Kind::Folder
                                         : FolderEntry::Kind::OtherFileSystem;
        return true;
    }
    if (S_ISREG(st.st_mode)) {
        kind = FolderEntry::Kind::File;
        return true;
    }
    return S_ISLNK(st.st_mode) && kindOfTarget(dirFd, name, kind);
}

int list(int fd, dev_t device, FolderEntries& entries)
{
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
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            FolderEntry::Kind kind = FolderEntry::Kind::File;
            if (!isDot(name) && classify(fd, name, entry->d_type, device, kind))
                entries.add(name, kind);
        }
    }
}

// Reads the folder open at fd, which it takes over; requiredDevice, when
// given, is the device the folder must be on.
int readOpened(int fd, const dev_t* requiredDevice, FolderEntries& entries,
               std::unique_ptr<OpenFolder>* opened)
{
    if (fd < 0)
        return errno;
    auto folder = std::make_unique<PosixOpenFolder>(fd); // closes fd on every return
    struct stat st;
    if (fstat(fd, &st) != 0)
        return errno;
    if (requiredDevice && st.st_dev != *requiredDevice)
        return EXDEV;
    folder->device = st.st_dev;
    const int error = list(fd, st.st_dev, entries);
    if (error == 0 && opened)
        *opened = std::move(folder);
    return error;
}

} // namespace

int PosixFolderReader::read(const std::string& path, FolderEntries& entries,
                            std::unique_ptr<OpenFolder>* opened)
{
    entries.clear();
    return readOpened(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), nullptr, entries,
                      opened);
}

int PosixFolderReader::readSubfolder(OpenFolder& parent, const std::string& name,
                                     FolderEntries& entries, std::unique_ptr<OpenFolder>* opened)
{
    entries.clear();
    const auto& folder = static_cast<const PosixOpenFolder&>(parent);
    // With O_NOFOLLOW a folder that was swapped for a link fails (ENOTDIR).
    const int fd = openat(folder.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return readOpened(fd, &folder.device, entries, opened);
}
