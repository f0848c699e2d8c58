#pragma once

#include "filesearch/SkippedFolders.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class Dialogs;
class FileList;
class FolderList;
class FoundFiles;

// What the walk needs of whoever runs it: a chance for pending user events to
// run, once for every folder it enters. Among them is the Cancel button,
// which clears intSearching.
class FolderWalkView
{
public:
    virtual ~FolderWalkView() = default;
    virtual void letEventsRun() = 0;
};

// The depth-first walk of a search. It is driven by the folder list and the
// file list, which must follow it: it moves the folder list from folder to
// folder, reads the matching names from the file list and adds them to the
// results. From each folder its subfolders are walked from the last to the
// first, then its own files are added.
class FolderWalk
{
public:
    FolderWalk(FolderList& dirList, FileList& filList, FoundFiles& found, Dialogs& dialogs,
               FolderWalkView& view)
        : m_dirList(dirList), m_filList(filList), m_found(found), m_dialogs(dialogs), m_view(view)
    {
    }

    bool intSearching = false;

    // Folders that could not be read (or had vanished) and were passed over.
    SkippedFolders skippedFolders;

    // One step of the walk; the folder list's current folder is strFolder on
    // entry and strReturnTo (when not empty) on a normal return. True means
    // the whole walk must stop (Cancel, or the results list is full).
    bool WalkFolder(const std::string& strFolder, const std::string& strReturnTo);

private:
    // One step at the walk's folder at depth; returnTo null: back to the
    // folder of the depth above.
    bool walk(std::size_t depth, const std::string* returnTo);
    std::string_view folderAt(std::size_t depth) const
    {
        return depth == 0 ? std::string_view(m_top)
                          : std::string_view(m_path).substr(0, m_ends[depth]);
    }
    bool addFiles();

    FolderList& m_dirList;
    FileList& m_filList;
    FoundFiles& m_found;
    Dialogs& m_dialogs;
    FolderWalkView& m_view;
    // The folder and the return folder the walk was given.
    std::string m_top;
    std::string m_topReturnTo;
    // The path of the deepest folder the walk is in: each depth's folder is
    // a start of it, and the folder list's path there. Entering a subfolder
    // adds its name, going back cuts it off, so no path is copied whole.
    std::string m_path;
    // Per depth the walk has reached, kept from walk to walk: where its
    // folder ends in m_path, and the folder its subfolder's step returns to
    // when that is not its own (a deque, so that one stays where it is while
    // a deeper one is added).
    std::vector<std::size_t> m_ends;
    std::deque<std::string> m_previous;
    // Whether the last step that ended set the folder list back to the
    // folder it was to return to.
    bool m_returned = false;
};
