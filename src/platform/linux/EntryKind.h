#pragma once

#include "platform/FolderReader.h"

#include <sys/types.h>

// The kind of the entry name of the folder open at dirFd, from the type its
// directory record gives (d_type): files and folders need nothing more; a
// link is followed to what it leads to, and an entry of a file system that
// gives no type (DT_UNKNOWN: XFS without ftype, many FUSE and network file
// systems) is looked at with a stat. folderDevice is the device of the
// folder; mountPoint says the mount table has a file system mounted on the
// entry. False for what a folder reader does not report: devices, pipes,
// sockets, broken links, and entries gone since they were read.
bool entryKind(int dirFd, const char* name, unsigned char type, dev_t folderDevice, bool mountPoint,
               FolderEntry::Kind& kind);
