#include "platform/linux/PosixFolderReader.h"

#include <cerrno>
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
    PosixOpenFolder(DIR* dir, dev_t device) : m_dir(dir), device(device) {}
    ~PosixOpenFolder() override { closedir(m_dir); }
    PosixOpenFolder(const PosixOpenFolder&) = delete;
    PosixOpenFolder& operator=(const PosixOpenFolder&) = delete;

    int fd() const { return dirfd(m_dir); }
    DIR* dir() const { return m_dir; }

private:
    DIR* m_dir;

public:
    const dev_t device;
};

bool isDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Classifies an entry whose directory record gave no usable type.
bool classify(int dirFd, const char* name, dev_t folderDevice, FolderEntry::Kind& kind)
{
    struct stat st;
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISREG(st.st_mode)) {
        kind = FolderEntry::Kind::File;
        return true;
    }
    if (S_ISDIR(st.st_mode)) {
        kind = st.st_dev == folderDevice ? FolderEntry::Kind::Folder
                                         : FolderEntry::Kind::OtherFileSystem;
        return true;
    }
    if (!S_ISLNK(st.st_mode) || fstatat(dirFd, name, &st, 0) != 0)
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

int list(const PosixOpenFolder& folder, std::vector<FolderEntry>& entries)
{
    DIR* dir = folder.dir();
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir);
        if (!entry) {
            if (errno == 0)
                return 0;
            const int error = errno;
            entries.clear();
            return error;
        }
        const char* name = entry->d_name;
        if (isDot(name))
            continue;
        FolderEntry::Kind kind = FolderEntry::Kind::File;
        if (entry->d_type == DT_REG)
            kind = FolderEntry::Kind::File;
        else if (entry->d_type != DT_DIR && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
            continue;
        // A folder needs its device, to tell a mount point; a link its target.
        else if (!classify(folder.fd(), name, folder.device, kind))
            continue;
        entries.push_back({name, kind});
    }
}

// Reads the folder open at fd, which it takes over; requiredDevice, when
// given, is the device the folder must be on.
int readOpened(int fd, const dev_t* requiredDevice, std::vector<FolderEntry>& entries,
               std::unique_ptr<OpenFolder>* opened)
{
    if (fd < 0)
        return errno;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        close(fd);
        return error;
    }
    if (requiredDevice && st.st_dev != *requiredDevice) {
        close(fd);
        return EXDEV;
    }
    DIR* dir = fdopendir(fd);
    if (!dir) {
        const int error = errno;
        close(fd);
        return error;
    }
    auto folder = std::make_unique<PosixOpenFolder>(dir, st.st_dev);
    const int error = list(*folder, entries);
    if (error == 0 && opened)
        *opened = std::move(folder);
    return error;
}

} // namespace

int PosixFolderReader::read(const std::string& path, std::vector<FolderEntry>& entries,
                            std::unique_ptr<OpenFolder>* opened)
{
    entries.clear();
    return readOpened(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), nullptr, entries,
                      opened);
}

int PosixFolderReader::readSubfolder(OpenFolder& parent, const std::string& name,
                                     std::vector<FolderEntry>& entries,
                                     std::unique_ptr<OpenFolder>* opened)
{
    entries.clear();
    const auto& folder = static_cast<const PosixOpenFolder&>(parent);
    // With O_NOFOLLOW a folder that was swapped for a link fails (ENOTDIR).
    const int fd =
        openat(folder.fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return readOpened(fd, &folder.device, entries, opened);
}
