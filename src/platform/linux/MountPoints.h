#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

// The folders where file systems are mounted, from one reading of the
// kernel's mount table, as a tree of names from "/" down: a walk that keeps
// its place in the tree tells a mount point among a folder's subfolders
// without a stat of each of them, and knows at once that a folder with no
// mount point at or below it has none among its subfolders.
class MountPoints
{
public:
    // A folder with a mount point at or below it.
    struct Folder
    {
        std::map<std::string, Folder, std::less<>> below;
        bool mounted = false; // a file system is mounted on this folder
    };

    // The mount points of /proc/self/mountinfo (none when it cannot be read).
    static std::shared_ptr<const MountPoints> read();
    // The folder at an absolute path without links, "." or ".." parts; null
    // when no mount point is at or below it.
    const Folder* at(std::string_view path) const;
    // Subfolder name of folder, null when no mount point is at or below it.
    static const Folder* below(const Folder* folder, std::string_view name)
    {
        if (!folder)
            return nullptr;
        const auto found = folder->below.find(name);
        return found == folder->below.end() ? nullptr : &found->second;
    }

    // Adds the mount point target (an absolute path, as the kernel gives it).
    void add(std::string_view target);

private:
    Folder m_root;
};
