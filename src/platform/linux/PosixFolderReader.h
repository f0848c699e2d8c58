#pragma once

#include "platform/FolderReader.h"

// Reads folders with opendir/readdir. Types come from the directory entries
// where the file system gives them, so only folders and links need a stat.
class PosixFolderReader : public FolderReader
{
public:
    int read(const std::string& path, std::vector<FolderEntry>& entries) override;
};
