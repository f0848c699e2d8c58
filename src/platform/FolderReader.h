#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of a folder as the file system reports it. Only ordinary files
// and folders are reported; devices, pipes, sockets and broken links are not.
struct FolderEntry
{
    enum class Kind : std::uint8_t
    {
        File,
        Folder,
        FolderLink,      // a symbolic link that leads to a folder
        OtherFileSystem, // a folder where another file system is mounted
    };

    std::string name;
    Kind kind = Kind::File;
};

// Reads the names in one folder. Paths and names are the file system's bytes.
class FolderReader
{
public:
    virtual ~FolderReader() = default;

    // Fills entries (without "." and "..") and returns 0, or returns the
    // errno value of the failure with entries left empty.
    virtual int read(const std::string& path, std::vector<FolderEntry>& entries) = 0;
};
