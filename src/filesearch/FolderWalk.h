#pragma once

#include "filesearch/SkippedFolders.h"

#include <cstddef>
#include <deque>
#include <string>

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
    // The paths one level of the walk keeps while its subfolders are walked.
    struct Level
    {
        std::string previous;
        std::string folder;
    };

    bool walk(const std::string& strFolder, const std::string& strReturnTo, std::size_t depth);
    bool addFiles();

    FolderList& m_dirList;
    FileList& m_filList;
    FoundFiles& m_found;
    Dialogs& m_dialogs;
    FolderWalkView& m_view;
    // One per depth the walk has reached, kept from folder to folder and
    // from walk to walk, so a folder's paths reuse their level's room; a
    // deque, so the levels above keep theirs while a deeper one is added.
    std::deque<Level> m_levels;
};
