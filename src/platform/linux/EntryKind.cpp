#include "platform/linux/EntryKind.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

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

} // namespace

bool entryKind(int dirFd, const char* name, unsigned char type, dev_t folderDevice, bool mountPoint,
               FolderEntry::Kind& kind)
{
    switch (type) {
    case DT_REG:
        kind = FolderEntry::Kind::File;
        return true;
    case DT_DIR:
        // No stat: the mount table tells mount points, and a folder found on
        // another device when it is opened is not entered either.
        kind = mountPoint ? FolderEntry::Kind::OtherFileSystem : FolderEntry::Kind::Folder;
        return true;
    case DT_LNK:
        return kindOfTarget(dirFd, name, kind);
    case DT_UNKNOWN:
        break;
    default:
        return false;
    }
    // Without a type the stat gives the device too.
    struct stat st;
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISDIR(st.st_mode)) {
        kind = mountPoint || st.st_dev != folderDevice ? FolderEntry::Kind::OtherFileSystem
                                                       : FolderEntry::Kind::Folder;
        return true;
    }
    if (S_ISREG(st.st_mode)) {
        kind = FolderEntry::Kind::File;
        return true;
    }
    return S_ISLNK(st.st_mode) && kindOfTarget(dirFd, name, kind);
}
