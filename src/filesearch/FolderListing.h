#pragma once

#include "platform/FolderReader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FilePattern;

// What the folder and file lists show of one folder: its subfolders and its
// files, each sorted by name without regard to case, hidden names (starting
// with ".") left out. Read once, then shared by both lists.
struct FolderListing
{
    struct Name
    {
        std::string name;
        std::string key; // namekey::fold(name)
    };
    struct Subfolder : Name
    {
        // False for a link to a folder and for a folder of another file system:
        // the list shows them, but a search does not enter them.
        bool walkable = true;
    };

    std::vector<Subfolder> folders;
    std::vector<Name> files;

    // The listing of what a reader reported.
    static std::shared_ptr<const FolderListing> of(std::vector<FolderEntry>& entries);

    // Indexes into files of the files pattern matches, in name order.
    using Matches = std::vector<std::uint32_t>;
    std::shared_ptr<const Matches> matching(const FilePattern& pattern) const;
};
