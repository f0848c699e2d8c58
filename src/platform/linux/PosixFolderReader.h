#pragma once

#include "platform/FolderReader.h"

// Reads folders with openat and getdents64; subfolders are opened relative
// to their parent's descriptor with O_NOFOLLOW. Kinds come from the
// directory entries where the file system gives them, so only a link costs
// a stat (for its target), and every entry of a file system that gives no
// kinds. Mount points come from the mount table, read once by read() for
// the folders entered below it, and a subfolder that has become a mount
// point by the time it is opened is not entered either: openat2 refuses to
// cross it in the open itself, so no folder costs a stat (where openat2 is
// missing, an fstat after openat finds it on another device). Safe to use
// from several threads at once.
class PosixFolderReader : public FolderReader
{
public:
    int read(const std::string& path, FolderEntries& entries,
             std::unique_ptr<OpenFolder>* opened = nullptr) override;
    int readSubfolder(OpenFolder& parent, const std::string& name, FolderEntries& entries,
                      std::unique_ptr<OpenFolder>* opened = nullptr) override;
};
