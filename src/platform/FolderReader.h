#pragma once

#include "platform/CopyBytes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

// One entry of a folder as the file system reports it, its name held by the
// FolderEntries it comes from. Only ordinary files and folders are reported;
// devices, pipes, sockets and broken links are not.
struct FolderEntry
{
    enum class Kind : std::uint8_t
    {
        File,
        Folder,
        FolderLink,      // a symbolic link that leads to a folder
        OtherFileSystem, // a folder where another file system is mounted
    };

    std::string_view name;
    Kind kind = Kind::File;
};

// The entries a reader reported of one folder, packed one after another
// into one buffer (a kind byte, the name's length in two bytes, the name),
// rather than a string apiece: a folder of 50,000 names is one buffer of
// about 18 bytes a name. A name longer than 65,535 bytes, which no file
// system has, is left out.
class FolderEntries
{
public:
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = FolderEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = FolderEntry;

        Iterator() = default;
        explicit Iterator(const char* at) : m_at(at) {}
        FolderEntry operator*() const
        {
            return {std::string_view(m_at + 3, length()), static_cast<FolderEntry::Kind>(*m_at)};
        }
        Iterator& operator++()
        {
            m_at += 3 + length();
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        std::size_t length() const
        {
            const auto* bytes = reinterpret_cast<const unsigned char*>(m_at);
            return bytes[1] | std::size_t{bytes[2]} << 8;
        }

        const char* m_at = nullptr;
    };

    void add(std::string_view name, FolderEntry::Kind kind)
    {
        if (name.size() > 0xffff)
            return;
        if (m_capacity - m_size < 3 + name.size())
            grow(3 + name.size());
        // Written straight into the buffer: a reader adds every name of
        // every folder here.
        char* at = m_bytes.get() + m_size;
        at[0] = static_cast<char>(kind);
        at[1] = static_cast<char>(name.size() & 0xff);
        at[2] = static_cast<char>(name.size() >> 8);
        copyBytes(at + 3, name.data(), name.size());
        m_size += 3 + name.size();
    }
    // Room for bytes more of packed entries (a name's length and three), so
    // that adding them takes no further allocation.
    void reserveMore(std::size_t bytes)
    {
        if (m_capacity - m_size < bytes)
            grow(bytes);
    }
    // Keeps the buffer for the next folder read into it.
    void clear() { m_size = 0; }
    // The bytes the buffer has room for: one kept from folder to folder is
    // given back once a large folder has made it large.
    std::size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }

    Iterator begin() const { return Iterator(m_bytes.get()); }
    Iterator end() const { return Iterator(m_bytes.get() + m_size); }

private:
    void grow(std::size_t more)
    {
        const std::size_t capacity = std::max(m_size + more, 2 * m_capacity);
        auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_size > 0)
            std::memcpy(bytes.get(), m_bytes.get(), m_size);
        m_bytes = std::move(bytes);
        m_capacity = capacity;
    }

    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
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
// given, a successful read of a folder that holds a subfolder (an entry of
// kind Folder) also hands over the folder held open; one without may be
// closed instead, as nothing is ever entered through it.
class FolderReader
{
public:
    virtual ~FolderReader() = default;

    // The folder at path; links on the way are followed, as the user asked
    // for that path.
    virtual int read(const std::string& path, FolderEntries& entries,
                     std::unique_ptr<OpenFolder>* opened = nullptr) = 0;

    // The subfolder name of parent, entered through parent: it is not entered
    // when it is now a symbolic link (ENOTDIR) or on another file system than
    // parent (EXDEV), so a walk stays inside the tree it listed.
    virtual int readSubfolder(OpenFolder& parent, const std::string& name, FolderEntries& entries,
                              std::unique_ptr<OpenFolder>* opened = nullptr) = 0;
};
