#pragma once

#include <cstdint>
#include <memory>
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

// A folder held open after it was read, so that its subfolders can be
// entered through it instead of by a path that may lead elsewhere by then.
// Each reader makes its own kind; it is handed back only to the reader that
// made it.
class OpenFolder
{
public:
    virtual ~OpenFolder() = default;
};

// Reads the names in one folder. Paths and names are the file system's bytes.
// Each call fills entries (without "." and "..") and returns 0, or returns
// the errno value of the failure with entries left empty. When opened is
// given, a successful read also hands over the folder held open.
class FolderReader
{
public:
    virtual ~FolderReader() = default;

    // The folder at path; links on the way are followed, as the user asked
    // for that path.
    virtual int read(const std::string& path, std::vector<FolderEntry>& entries,
                     std::unique_ptr<OpenFolder>* opened = nullptr) = 0;

    // The subfolder name of parent, entered through parent: it is not entered
    // when it is now a symbolic link (ENOTDIR) or on another file system than
    // parent (EXDEV), so a walk stays inside the tree it listed.
    virtual int readSubfolder(OpenFolder& parent, const std::string& name,
                              std::vector<FolderEntry>& entries,
                              std::unique_ptr<OpenFolder>* opened = nullptr) = 0;
};
