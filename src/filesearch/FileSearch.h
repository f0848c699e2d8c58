#pragma once

#include "filesearch/DriveList.h"
#include "filesearch/FileList.h"
#include "filesearch/FolderList.h"
#include "filesearch/FolderWalk.h"
#include "filesearch/FoundFiles.h"

#include <QString>
#include <string>
#include <vector>

class Dialogs;
class FolderReader;

// What the file search needs of its window, besides the walk's chance to let
// events run.
class FileSearchView : public FolderWalkView
{
public:
    // Ends the whole program (the tray icon goes, then the process).
    virtual void endProgram(int exitCode) = 0;
    // The lists or the face changed and the window should show them.
    virtual void changed() = 0;
};

// What the file search window does, without its widgets: the drive, folder
// and file lists, the results, the face the window shows, and the handlers
// of its controls. The window forwards its events here and shows the state.
class FileSearch : private FolderListListener
{
public:
    enum class Face
    {
        Setup,     // the setup panel; "&Search", "E&xit"
        Searching, // the results panel while a walk runs; "&Search", "Cancel"
        Results,   // the results panel after a walk; "&Reset", "E&xit"
    };

    enum class Focus
    {
        Unchanged,
        SearchSpec,
        SearchButton,
    };

    FileSearch(FolderReader& reader, Dialogs& dialogs, FileSearchView& view,
               std::vector<std::string> drives, std::size_t capacity = FoundFiles::DefaultCapacity);

    // Puts the lists at the process's current directory.
    void load();

    Face face() const { return m_face; }
    QString cmdSearchCaption() const;
    QString cmdExitCaption() const;
    QString lblCountText() const;
    const QString& txtSearchSpec() const { return m_searchSpec; }
    bool searching() const { return m_walk.intSearching; }

    DriveList drvList;
    FolderList dirList;
    FileList filList;
    FoundFiles lstFoundFiles;

    Focus cmdSearchClick();
    // True when the window is to hide itself.
    bool cmdExitClick();
    void ClearSearch();
    void drvListChange(int index);
    void txtSearchSpecChange(const QString& text);
    // A double click on a row, or the folder list losing the focus with
    // another row highlighted: that row becomes the current folder.
    void openFolder(int row);
    void dirListLostFocus();

private:
    // The file list follows the folder list wherever it goes.
    void folderListChanged() override { filList.setFolder(dirList); }

    void search();
    void setFolderOrSay(const std::string& path);
    void setProcessFolder();
    void notify();

    Dialogs& m_dialogs;
    FileSearchView& m_view;
    FolderWalk m_walk;
    Face m_face = Face::Setup;
    QString m_searchSpec = QStringLiteral("*.*");
    bool m_walkRunning = false;
};
