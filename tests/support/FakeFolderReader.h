#pragma once

#include "filesearch/FolderPath.h"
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

    int read(const std::string& path, std::vector<FolderEntry>& entries,
             std::unique_ptr<OpenFolder>* opened = nullptr) override
    {
        return watch(path, entries, opened, [&](std::unique_ptr<OpenFolder>* real) {
            return m_real.read(path, entries, real);
        });
    }

    int readSubfolder(OpenFolder& parent, const std::string& name,
                      std::vector<FolderEntry>& entries,
                      std::unique_ptr<OpenFolder>* opened = nullptr) override
    {
        auto& folder = static_cast<Watched&>(parent);
        return watch(folderpath::join(folder.path, name), entries, opened,
                     [&](std::unique_ptr<OpenFolder>* real) {
                         return m_real.readSubfolder(*folder.real, name, entries, real);
                     });
    }

private:
    struct Watched : OpenFolder
    {
        std::string path;
        std::unique_ptr<OpenFolder> real;
    };

    template <typename ReadReal>
    int watch(const std::string& path, std::vector<FolderEntry>& entries,
              std::unique_ptr<OpenFolder>* opened, ReadReal readReal)
    {
        ++reads[path];
        entries.clear();
        if (throwing.count(path))
            throw std::runtime_error("The disk stopped answering.");
        if (unreadable.count(path))
            return EACCES;
        auto watched = std::make_unique<Watched>();
        watched->path = path;
        const int error = readReal(opened ? &watched->real : nullptr);
        if (error == 0 && opened)
            *opened = std::move(watched);
        return error;
    }

    PosixFolderReader m_real;
};

// A made-up file system, for trees that cannot be built in a temporary
// folder (the root itself, other mounted file systems).
class TreeFolderReader : public FolderReader
{
public:
    std::map<std::string, std::vector<FolderEntry>> folders;

    int read(const std::string& path, std::vector<FolderEntry>& entries,
             std::unique_ptr<OpenFolder>* opened = nullptr) override
    {
        const auto found = folders.find(path);
        if (found == folders.end())
            return ENOENT;
        entries = found->second;
        if (opened)
            *opened = std::make_unique<Folder>(path);
        return 0;
    }

    int readSubfolder(OpenFolder& parent, const std::string& name,
                      std::vector<FolderEntry>& entries,
                      std::unique_ptr<OpenFolder>* opened = nullptr) override
    {
        return read(folderpath::join(static_cast<Folder&>(parent).path, name), entries, opened);
    }

private:
    struct Folder : OpenFolder
    {
        explicit Folder(std::string path) : path(std::move(path)) {}
        std::string path;
    };
};
