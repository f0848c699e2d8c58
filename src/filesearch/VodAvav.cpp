#include "filesearch/VodAvav.h"

#include "filesearch/FileListModel.h"
#include "filesearch/FolderListModel.h"
#include "filesearch/FoundFilesControl.h"
#include "filesearch/FoundFilesModel.h"
#include "filesearch/ShownText.h"
#include "platform/CoarseClock.h"
#include "shell/ProgramEnd.h"
#include "ui/Controls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

VodAvav::VodAvav(const FileSearchServices& services, ProgramEnd& programEnd,
                 std::vector<std::string> drives, std::size_t capacity)
    : m_programEnd(programEnd), m_c(layoutVodAvav(this)), m_dialogs(services.dialogs, this),
      m_search(services.folders, m_dialogs, *this, std::move(drives), capacity),
      m_foundActions(m_search.lstFoundFiles, services.desktop, m_dialogs)
{
    m_folders = new FolderListModel(m_search.dirList, style()->standardIcon(QStyle::SP_DirOpenIcon),
                                    style()->standardIcon(QStyle::SP_DirClosedIcon), this);
    m_files = new FileListModel(m_search.filList, this);
    m_found = new FoundFilesModel(m_search.lstFoundFiles, this);
    m_c.dirList->setModel(m_folders);
    m_c.filList->setModel(m_files);
    m_c.lstFoundFiles->setModel(m_found);
    new FoundFilesControl(m_c.lstFoundFiles, *m_found, m_foundActions);

    connectControls();
    m_clock.start();
    m_search.load();
}

VodAvav::~VodAvav() = default;

void VodAvav::connectControls()
{
    // Esc does what the Exit button does (hide, or cancel a running search).
    layout::onEscape(this, [this] { cmdExitClick(); });
    connect(m_c.cmdSearch, &QPushButton::clicked, this, &VodAvav::cmdSearchClick);
    connect(m_c.cmdExit, &QPushButton::clicked, this, &VodAvav::cmdExitClick);
    connect(m_c.txtSearchSpec, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_search.txtSearchSpecChange(text); });
    connect(m_c.drvList, &QComboBox::activated, this,
            [this](int index) { m_search.drvListChange(index); });
    connect(m_c.dirList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!m_showing && current.isValid())
                    m_search.dirList.highlight(current.row());
            });
    connect(m_c.dirList, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { m_search.openFolder(index.row()); });
    m_c.dirList->installEventFilter(this);
    m_c.txtSearchSpec->installEventFilter(this);
}

bool VodAvav::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_c.dirList && event->type() == QEvent::FocusOut) {
        // Leaving the window is not leaving the list: only a move of the
        // focus to another control opens the highlighted folder.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_search.dirListLostFocus();
    } else if (watched == m_c.txtSearchSpec && event->type() == QEvent::FocusIn) {
        // Coming back to the window is not a move to the pattern: selecting
        // it then would let the next keystroke replace a half-typed pattern.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            // After the line edit's own focus handling, which may place the cursor.
            QTimer::singleShot(0, m_c.txtSearchSpec, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

void VodAvav::cmdSearchClick()
{
    switch (m_search.cmdSearchClick()) {
    case FileSearch::Focus::SearchSpec:
        m_c.txtSearchSpec->setFocus(Qt::OtherFocusReason);
        m_c.txtSearchSpec->selectAll();
        break;
    case FileSearch::Focus::SearchButton:
        m_c.cmdSearch->setFocus(Qt::OtherFocusReason);
        break;
    case FileSearch::Focus::Unchanged:
        break;
    }
}

void VodAvav::cmdExitClick()
{
    if (m_search.cmdExitClick())
        hide();
}

void VodAvav::reject()
{
    cmdExitClick();
}

void VodAvav::closeEvent(QCloseEvent* event)
{
    event->accept();
    endProgram(0);
}

void VodAvav::endProgram(int exitCode)
{
    m_programEnd.now(exitCode);
}

void VodAvav::letEventsRun()
{
    // Asked at every folder the walk enters, tens of thousands of times a
    // second: the coarse clock is read in a third of the precise one's time,
    // and events then run at most once a tick of it.
    const std::int64_t now = coarseClockNs();
    if (now - m_eventsRanAt < EventsPause)
        return;
    m_eventsRanAt = now;
    // The count and the new rows are shown every so often, not at every folder.
    if (m_refresh.due(m_clock.elapsed())) {
        const qint64 start = m_clock.elapsed();
        m_found->publish();
        m_c.lblCount->setText(m_search.lblCountText());
        QCoreApplication::processEvents();
        const qint64 end = m_clock.elapsed();
        m_refresh.refreshed(end, end - start);
    } else {
        QCoreApplication::processEvents();
    }
}

void VodAvav::showState()
{
    m_refresh.restart();
    const bool setup = m_search.face() == FileSearch::Face::Setup;
    m_c.cmdSearch->setText(m_search.cmdSearchCaption());
    m_c.cmdExit->setText(m_search.cmdExitCaption());
    m_found->publish();
    m_c.lblCount->setText(m_search.lblCountText());
    if (setup) {
        m_c.Picture2->hide();
        m_c.Picture1->show();
        showLists();
    } else {
        m_c.Picture2->move(0, 0);
        m_c.Picture1->hide();
        m_c.Picture2->show();
    }
}

void VodAvav::showLists()
{
    // Rebuilding the views moves their current rows; that is not the user
    // highlighting a folder.
    m_showing = true;
    const FolderList& folders = m_search.dirList;
    if (folders.listing() != m_shownFolder) {
        m_shownFolder = folders.listing();
        m_folders->reload();
    }
    m_files->reload();
    const QModelIndex highlighted = m_folders->index(folders.highlightedRow());
    m_c.dirList->setCurrentIndex(highlighted);
    m_c.dirList->scrollTo(highlighted);
    m_c.drvList->clear();
    for (int i = 0; i < m_search.drvList.count(); ++i)
        m_c.drvList->addItem(shownText(m_search.drvList.drive(i)));
    m_c.drvList->setCurrentIndex(m_search.drvList.index());
    m_showing = false;
}
