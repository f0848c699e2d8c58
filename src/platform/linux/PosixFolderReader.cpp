#include "platform/linux/PosixFolderReader.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

struct DirCloser
{
    DIR* dir;
    ~DirCloser() { closedir(dir); }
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

} // namespace

int PosixFolderReader::read(const std::string& path, std::vector<FolderEntry>& entries)
{
    entries.clear();
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return errno;
    DirCloser closer{dir};
    const int fd = dirfd(dir);
    struct stat folderStat;
    if (fstat(fd, &folderStat) != 0)
        return errno;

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
        else if (!classify(fd, name, folderStat.st_dev, kind))
            continue;
        entries.push_back({name, kind});
    }
}
