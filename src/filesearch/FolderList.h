#pragma once

#include "filesearch/FolderListing.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FolderReader;

// The folder list: a current folder, shown as the chain of folders from "/"
// down to it followed by its subfolders, and one highlighted row. Rows 0 to
// chainLength() - 1 are the chain (the last of them the current folder); the
// subfolders follow, in name order.
class FolderList
{
public:
    explicit FolderList(FolderReader& reader) : m_reader(reader) {}

    // Makes path the current folder and highlights it; raises onChange.
    // Returns 0, or the errno value of a failed read, leaving everything as it was.
    int setPath(const std::string& path);
    const std::string& path() const { return m_path; }

    // While kept, a folder read once stays read as long as it is the current
    // folder or one above it, so a walk that returns to a folder reads
    // nothing again. Outside that, every setPath reads afresh.
    void keepReadFolders(bool keep);

    int count() const { return m_listing ? static_cast<int>(m_listing->folders.size()) : 0; }
    const FolderListing::Subfolder& subfolder(int index) const { return m_listing->folders[index]; }
    std::string subfolderPath(int index) const;
    const std::shared_ptr<const FolderListing>& listing() const { return m_listing; }

    int chainLength() const { return static_cast<int>(m_chain.size()); }
    int rowCount() const { return chainLength() + count(); }
    std::string rowPath(int row) const;
    // The text a row shows: "/" for the root, else the folder's own name.
    std::string rowName(int row) const;
    int currentRow() const { return chainLength() - 1; }

    int highlightedRow() const { return m_highlighted; }
    void highlight(int row);
    bool highlightIsCurrent() const { return m_highlighted == currentRow(); }

    std::function<void()> onChange;

private:
    struct Kept
    {
        std::string path;
        std::shared_ptr<const FolderListing> listing;
    };

    FolderReader& m_reader;
    std::string m_path;
    std::vector<std::size_t> m_chain; // folderpath::chain(m_path)
    std::shared_ptr<const FolderListing> m_listing;
    int m_highlighted = -1;
    bool m_keep = false;
    std::vector<Kept> m_kept; // the current folder and folders above it, top first
};
