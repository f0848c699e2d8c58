#pragma once

#include "platform/FolderReader.h"

// Reads folders with openat and getdents64; subfolders are opened relative
// to their parent's descriptor with O_NOFOLLOW. Kinds come from the
// directory entries where the file system gives them, so a folder costs one
// fstatat (for its device) and a link one (for its target); other entries
// none. Safe to use from several threads at once.
class PosixFolderReader : public FolderReader
{
public:
    int read(const std::string& path, FolderEntries& entries,
             std::unique_ptr<OpenFolder>* opened = nullptr) override;
    int readSubfolder(OpenFolder& parent, const std::string& name, FolderEntries& entries,
                      std::unique_ptr<OpenFolder>* opened = nullptr) override;
};
