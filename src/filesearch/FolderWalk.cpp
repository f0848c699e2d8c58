#include "filesearch/FolderWalk.h"

#include "filesearch/FileList.h"
#include "filesearch/FolderList.h"
#include "filesearch/FolderPath.h"
#include "filesearch/FoundFiles.h"
#include "platform/Dialogs.h"
#include "platform/ProductName.h"

#include <algorithm>
#include <cerrno>

bool FolderWalk::WalkFolder(const std::string& strFolder, const std::string& strReturnTo)
{
    m_top = strFolder;
    m_topReturnTo = strReturnTo;
    // The folder list's path in the folder, whatever form it was given in.
    m_path = folderpath::normal(strFolder);
    if (m_ends.empty())
        m_ends.push_back(0);
    m_ends[0] = m_path.size();
    return walk(0, &m_topReturnTo);
}

bool FolderWalk::walk(std::size_t depth, const std::string* returnTo)
{
    intSearching = true;
    m_view.letEventsRun();
    if (!intSearching)
        return true;

    int n = m_dirList.count();
    bool vanished = false;
    if (depth + 1 == m_ends.size())
        m_ends.push_back(0);
    // Whether the folder list is in this folder: at a step's start (the
    // caller put it there) and after each subfolder's step that set it back
    // here. Then the folder a subfolder's step returns to is this one, taken
    // with no copy or comparison of paths; else the list's own is copied.
    bool inFolder = depth > 0;
    while (n > 0 && intSearching) {
        const std::string* previous = nullptr; // this folder
        if (!inFolder && (depth > 0 || m_dirList.path() != folderAt(0))) {
            if (m_previous.size() <= depth)
                m_previous.resize(depth + 1);
            m_previous[depth] = m_dirList.path();
            previous = &m_previous[depth];
        }
        if (m_dirList.setPath(folderAt(depth)) != 0) {
            skippedFolders.add(std::string(folderAt(depth)));
            break;
        }
        inFolder = true;
        const int index = std::min(n, m_dirList.count()) - 1;
        if (index >= 0 && m_dirList.walkable(index)) {
            // A folder that cannot be read, is gone, or is no longer the
            // folder that was listed, is passed over; one on another file
            // system is not entered, as one listed there is not, and that
            // is no failure to tell.
            const int error = m_dirList.enterSubfolder(index);
            if (error == ENOENT && m_dirList.vanished()) {
                // This folder itself went while its subfolders were walked,
                // and its other subfolders and its files with it: it is the
                // one named, and nothing more is listed of it.
                skippedFolders.add(std::string(folderAt(depth)));
                vanished = true;
                break;
            }
            if (error == 0) {
                // The folder list's path went on by the subfolder's name.
                const std::size_t end = m_ends[depth];
                m_path.resize(end);
                m_path.append(m_dirList.path(), end);
                m_ends[depth + 1] = m_path.size();
                if (walk(depth + 1, previous))
                    return true;
                inFolder = m_returned && !previous;
            } else if (error != EXDEV) {
                skippedFolders.add(m_dirList.subfolderPath(index));
            }
        }
        --n;
    }

    if (!vanished && addFiles())
        return true;
    if (!returnTo)
        m_returned = m_dirList.setPath(folderAt(depth - 1)) == 0;
    else if (!returnTo->empty())
        m_returned = m_dirList.setPath(*returnTo) == 0;
    return false;
}

bool FolderWalk::addFiles()
{
    const int files = m_filList.count();
    if (files == 0)
        return false;
    const std::size_t added =
        m_found.addEach(m_dirList.path(), static_cast<std::size_t>(files),
                        [this](std::size_t i) { return m_filList.name(static_cast<int>(i)); });
    if (added < static_cast<std::size_t>(files)) {
        m_dialogs.message(QStringLiteral("You've filled the list box. Abandoning search..."),
                          QLatin1String(ProductName));
        return true;
    }
    return false;
}
