#pragma once

#include "platform/FolderReader.h"

// Reads folders with openat and fdopendir/readdir; subfolders are opened
// relative to their parent's descriptor with O_NOFOLLOW. Types come from the
// directory entries where the file system gives them, so only folders and
// links need a stat.
class PosixFolderReader : public FolderReader
{
public:
    int read(const std::string& path, std::vector<FolderEntry>& entries,
             std::unique_ptr<OpenFolder>* opened = nullptr) override;
    int readSubfolder(OpenFolder& parent, const std::string& name,
                      std::vector<FolderEntry>& entries,
                      std::unique_ptr<OpenFolder>* opened = nullptr) override;
};
