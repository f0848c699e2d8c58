#include "filesearch/FileSearch.h"

#include "filesearch/ShownText.h"
#include "platform/Dialogs.h"
#include "platform/FreeHeap.h"
#include "platform/ProductName.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <exception>

namespace {

const QString Title = QLatin1String(ProductName);

} // namespace

FileSearch::FileSearch(FolderReader& reader, Dialogs& dialogs, FileSearchView& view,
                       std::vector<std::string> drives, std::size_t capacity)
    : drvList(std::move(drives)), dirList(reader, *this), lstFoundFiles(capacity),
      m_dialogs(dialogs), m_view(view), m_walk(dirList, filList, lstFoundFiles, dialogs, view)
{
}

void FileSearch::load()
{
    setProcessFolder();
    notify();
}

QString FileSearch::cmdSearchCaption() const
{
    return m_face == Face::Results ? QStringLiteral("&Reset") : QStringLiteral("&Search");
}

QString FileSearch::cmdExitCaption() const
{
    return m_face == Face::Searching ? QStringLiteral("Cancel") : QStringLiteral("E&xit");
}

QString FileSearch::lblCountText() const
{
    // The label reads "0" until the first entry, then the count after the
    // blank that stands where a minus sign would.
    const std::size_t count = lstFoundFiles.count();
    return count == 0 ? QStringLiteral("0") : QLatin1Char(' ') + QString::number(count);
}

FileSearch::Focus FileSearch::cmdSearchClick()
{
    // The walk lets events run, so the button can be pressed again inside
    // it; a second walk over the same lists would tangle with the first.
    if (m_walkRunning)
        return Focus::Unchanged;
    if (m_face == Face::Results) {
        ClearSearch();
        return Focus::SearchSpec;
    }
    if (!dirList.highlightIsCurrent()) {
        // Enter on a highlighted folder opens it; the next press searches it.
        setFolderOrSay(dirList.rowPath(dirList.highlightedRow()));
        notify();
        return Focus::Unchanged;
    }
    search();
    return Focus::SearchButton;
}

void FileSearch::search()
{
    m_face = Face::Searching;
    filList.setPattern(m_searchSpec);
    notify();

    m_walkRunning = true;
    m_walk.skippedFolders.clear();
    try {
        // The start folder is read again: the window may have shown it for a
        // long time, and the search must see the files that are there now.
        if (dirList.beginWalk(FilePattern(m_searchSpec)) != 0)
            m_walk.skippedFolders.add(dirList.path());
        else
            m_walk.WalkFolder(dirList.path(), std::string());
    } catch (const std::exception& failure) {
        m_dialogs.message(QString::fromLocal8Bit(failure.what()), Title);
        m_view.endProgram(1);
    }
    dirList.endWalk();
    m_walkRunning = false;

    filList.setFolder(dirList);
    m_face = Face::Results;
    notify();

    const QString skipped = m_walk.skippedFolders.message();
    if (!skipped.isEmpty())
        m_dialogs.message(skipped, Title);
}

bool FileSearch::cmdExitClick()
{
    if (m_face == Face::Searching) {
        // The walk sees it at the next folder it enters and ends; its end
        // stops the read-ahead.
        m_walk.intSearching = false;
        return false;
    }
    return true;
}

void FileSearch::ClearSearch()
{
    lstFoundFiles.clear();
    m_walk.intSearching = false;
    m_face = Face::Setup;
    setProcessFolder();
    notify();
    // The results lay among blocks still in use, so what they held would
    // stay resident; the views have let go of them by now.
    giveBackFreeHeap();
}

void FileSearch::drvListChange(int index)
{
    if (m_walkRunning || index < 0 || index >= drvList.count())
        return;
    const int shown = drvList.driveOf(dirList.path());
    // The folder already shown is the current folder of its own drive.
    if (index != shown && dirList.setPath(drvList.drive(index)) != 0)
        index = shown;
    drvList.setIndex(index);
    notify();
}

void FileSearch::txtSearchSpecChange(const QString& text)
{
    m_searchSpec = text;
    filList.setPattern(text);
    notify();
}

void FileSearch::openFolder(int row)
{
    if (m_walkRunning || row < 0 || row >= dirList.rowCount())
        return;
    setFolderOrSay(dirList.rowPath(row));
    notify();
}

void FileSearch::dirListLostFocus()
{
    if (!dirList.highlightIsCurrent())
        openFolder(dirList.highlightedRow());
}

void FileSearch::setFolderOrSay(const std::string& path)
{
    const int error = dirList.setPath(path);
    if (error == 0) {
        drvList.setIndex(drvList.driveOf(dirList.path()));
        return;
    }
    dirList.highlight(dirList.currentRow());
    m_dialogs.message(QStringLiteral("The folder \"%1\" cannot be opened: %2.")
                          .arg(shownText(path), QString::fromLocal8Bit(std::strerror(error))),
                      Title);
}

void FileSearch::setProcessFolder()
{
    // The process's folder can be gone or unreadable; the lists then start
    // at the home folder, or at the root.
    const QByteArray here = QFile::encodeName(QDir::currentPath());
    for (const std::string& folder :
         {here.toStdString(), QFile::encodeName(QDir::homePath()).toStdString(),
          std::string("/")}) {
        if (!folder.empty() && dirList.setPath(folder) == 0)
            break;
    }
    drvList.setIndex(drvList.driveOf(dirList.path()));
}

void FileSearch::notify()
{
    m_view.changed();
}
