#pragma once

#include "platform/FolderReader.h"
#include "platform/linux/PosixFolderReader.h"

#include <cerrno>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// Reads the real file system, counting reads per folder; chosen folders fail
// as unreadable ones do, or throw as an unexpected failure would.
class WatchedFolderReader : public FolderReader
{
public:
    std::map<std::string, int> reads;
    std::set<std::string> unreadable;
    std::set<std::string> throwing;

    int read(const std::string& path, std::vector<FolderEntry>& entries) override
    {
        ++reads[path];
        if (throwing.count(path))
            throw std::runtime_error("The disk stopped answering.");
        if (unreadable.count(path)) {
            entries.clear();
            return EACCES;
        }
        return m_real.read(path, entries);
    }

private:
    PosixFolderReader m_real;
};

// A made-up file system, for trees that cannot be built in a temporary
// folder (the root itself, other mounted file systems).
class TreeFolderReader : public FolderReader
{
public:
    std::map<std::string, std::vector<FolderEntry>> folders;

    int read(const std::string& path, std::vector<FolderEntry>& entries) override
    {
        const auto found = folders.find(path);
        if (found == folders.end())
            return ENOENT;
        entries = found->second;
        return 0;
    }
};
