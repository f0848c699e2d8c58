#pragma once

#include "filesearch/FolderListing.h"
#include "filesearch/ReadAhead.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FolderReader;

// Told each time the folder list shows a folder anew: after setPath and at
// every step of a walk, with the highlight back on the current folder.
class FolderListListener
{
public:
    virtual ~FolderListListener() = default;

    virtual void folderListChanged() = 0;
};

// The folder list: a current folder, shown as the chain of folders from "/"
// down to it followed by its subfolders, and one highlighted row. Rows 0 to
// chainLength() - 1 are the chain (the last of them the current folder); the
// subfolders follow, in name order.
class FolderList
{
public:
    // The listener must outlive the list.
    FolderList(FolderReader& reader, FolderListListener& listener)
        : m_reader(reader), m_listener(listener)
    {
    }
    // It points into itself (m_shown).
    FolderList(const FolderList&) = delete;
    FolderList& operator=(const FolderList&) = delete;

    // Makes path the current folder and highlights it, and tells the listener.
    // Returns 0, or the errno value of a failed read, leaving everything as it was.
    int setPath(std::string_view path);
    const std::string& path() const { return m_path; }

    // A walk: beginWalk reads the current folder afresh and holds it open;
    // then enterSubfolder goes down by handle, and a folder read during the
    // walk stays read as long as it is the current folder or one above it,
    // so setPath back to it reads nothing. Outside a walk every setPath reads
    // afresh. Both return 0 or the errno value of the failure, changing
    // nothing. The folders the walk will enter next are read ahead on
    // readAheadWorkers threads (none: each is read when entered). With a
    // pattern, each folder of the walk comes with the files it matches.
    int beginWalk(std::optional<FilePattern> pattern = {});
    // Makes subfolder index the current folder, opened through the current
    // folder's handle: a subfolder that has become a link or another file
    // system since it was listed is not entered.
    int enterSubfolder(int index);
    // Whether the current folder's path no longer leads to a folder; reads
    // it afresh, so for after a subfolder could not be entered.
    bool vanished() const;
    // Stops the read-ahead and returns at once, whatever its workers read.
    void endWalk();

    int count() const { return listing() ? static_cast<int>(listing()->folderCount()) : 0; }
    std::string_view subfolderName(int index) const { return listing()->folderName(index); }
    // Whether a walk enters subfolder index (see FolderListing::walkable).
    bool walkable(int index) const { return listing()->walkable(index); }
    std::string subfolderPath(int index) const;
    // The current folder's listing; it changes with the current folder, so
    // whoever keeps it past that takes a count of its own.
    const std::shared_ptr<const FolderListing>& listing() const { return *m_shown; }
    // During a walk given a pattern: the pattern, and the files of the current
    // folder that it matches; else null.
    const FilePattern* walkPattern() const
    {
        return m_readAhead ? m_readAhead->pattern() : nullptr;
    }
    // The last walk begun, by a number no other walk of any list has: a
    // walk's pattern is the same from its first folder to its last. 0
    // before the first.
    std::uint64_t walkNumber() const { return m_walk; }
    const FolderListing::Matches* matches() const
    {
        return m_readAhead && listing() ? listing()->matches() : nullptr;
    }

    int chainLength() const { return static_cast<int>(m_chain.size()); }
    int rowCount() const { return chainLength() + count(); }
    std::string rowPath(int row) const;
    // The text a row shows: "/" for the root, else the folder's own name.
    std::string rowName(int row) const;
    int currentRow() const { return chainLength() - 1; }

    int highlightedRow() const { return m_highlighted; }
    void highlight(int row);
    bool highlightIsCurrent() const { return m_highlighted == currentRow(); }

    int readAheadWorkers = ReadAhead::defaultWorkers();

private:
    // A folder of the walk's chain: the kept folders are the last folders
    // of m_chain, the current folder the last of them. The folder record
    // holds the listing, shown from there.
    struct Kept
    {
        ReadAhead::FolderRef folder; // where its subfolders are taken from
    };

    // Shows the listing of the folder m_path and m_chain now give: one read
    // afresh, or the current kept folder's.
    void show(std::shared_ptr<const FolderListing> listing);
    void showKept();
    void shown();
    // Makes the kept folder at path the current one; false when none is.
    bool returnToKept(std::string_view path);

    // The kept folders from index from on are let go of, deepest first: the
    // walk is done with them.
    void dropKept(std::size_t from);

    FolderReader& m_reader;
    FolderListListener& m_listener;
    std::string m_path;
    // folderpath::chain(m_path), kept up to date as the walk goes down and
    // back rather than made again for every folder.
    std::vector<std::size_t> m_chain;
    // The listing of a folder read outside the walk's kept folders. A kept
    // folder's listing is shown from its record, which holds it as long as
    // the folder is kept: a walk goes in and out of every folder, and a count
    // taken and given back at each step is two locked instructions.
    std::shared_ptr<const FolderListing> m_listing;
    const std::shared_ptr<const FolderListing>* m_shown = &m_listing;
    int m_highlighted = -1;
    std::uint64_t m_walk = 0;
    std::unique_ptr<ReadAhead> m_readAhead;            // while a walk runs
    std::vector<std::unique_ptr<ReadAhead>> m_retired; // of ended walks, workers finishing
    std::vector<Kept> m_kept; // the current folder and folders above it, top first
};
