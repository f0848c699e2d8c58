#pragma once

#include "filesearch/FileSearch.h"
#include "filesearch/FileSearchServices.h"
#include "filesearch/FoundFileActions.h"
#include "filesearch/RefreshPace.h"
#include "filesearch/VodAvavLayout.h"
#include "platform/WindowDialogs.h"

#include <QDialog>
#include <QElapsedTimer>
#include <cstdint>
#include <memory>

class FileListModel;
class FolderListModel;
class FoundFilesModel;
class ProgramEnd;

// The file search window: a setup panel (pattern, drive, folder and file
// lists) and a results panel that share one area. The work is FileSearch's;
// this window passes on its events and shows its state. It is modeless and
// lives until the program ends: "E&xit" only hides it.
class VodAvav : public QDialog, private FileSearchView
{
    Q_OBJECT
public:
    // Closing this window by its title bar, and an unexpected failure during
    // a search, end the whole program through programEnd.
    VodAvav(const FileSearchServices& services, ProgramEnd& programEnd,
            std::vector<std::string> drives, std::size_t capacity = FoundFiles::DefaultCapacity);
    ~VodAvav() override;

    const VodAvavControls& controls() const { return m_c; }
    FileSearch& search() { return m_search; }

    // The dialog's own ways to reject (Esc when no shortcut took it) do what
    // the Exit button does, as the window's Escape shortcut does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    void cmdSearchClick();
    void cmdExitClick();
    void showState();
    void showLists();

    // What the search asks of its window.
    void letEventsRun() override;
    void endProgram(int exitCode) override;
    void changed() override { showState(); }

    ProgramEnd& m_programEnd;
    VodAvavControls m_c;
    // Every box of the search belongs to this window, not to the main window.
    WindowDialogs m_dialogs;
    FileSearch m_search;
    FoundFileActions m_foundActions;
    FolderListModel* m_folders = nullptr;
    FileListModel* m_files = nullptr;
    FoundFilesModel* m_found = nullptr;
    bool m_showing = false;
    // Held, not just pointed at: a listing read later could otherwise take
    // the freed one's address and pass for the one the view already shows.
    std::shared_ptr<const FolderListing> m_shownFolder;
    QElapsedTimer m_clock;
    RefreshPace m_refresh;
    // Asking the event loop costs a poll and more than reading a small
    // folder; within this time after the last time nothing a user did can
    // be kept waiting long enough to notice.
    static constexpr std::int64_t EventsPause = 1'000'000; // ns
    std::int64_t m_eventsRanAt = -EventsPause;             // ns on coarseClockNs()
};
