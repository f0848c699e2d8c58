#include "filesearch/FolderWalk.h"

#include "filesearch/FileList.h"
#include "filesearch/FolderList.h"
#include "filesearch/FoundFiles.h"
#include "platform/Dialogs.h"
#include "platform/ProductName.h"

#include <algorithm>
#include <cerrno>

bool FolderWalk::WalkFolder(const std::string& strFolder, const std::string& strReturnTo)
{
    return walk(strFolder, strReturnTo, 0);
}

bool FolderWalk::walk(const std::string& strFolder, const std::string& strReturnTo,
                      std::size_t depth)
{
    intSearching = true;
    m_view.letEventsRun();
    if (!intSearching)
        return true;

    int n = m_dirList.count();
    bool vanished = false;
    if (depth == m_levels.size())
        m_levels.emplace_back();
    std::string& previous = m_levels[depth].previous;
    std::string& folder = m_levels[depth].folder;
    while (n > 0 && intSearching) {
        previous = m_dirList.path();
        if (m_dirList.setPath(strFolder) != 0) {
            skippedFolders.add(strFolder);
            break;
        }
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
                skippedFolders.add(strFolder);
                vanished = true;
                break;
            }
            if (error == 0) {
                folder = m_dirList.path();
                if (walk(folder, previous, depth + 1))
                    return true;
            } else if (error != EXDEV) {
                skippedFolders.add(m_dirList.subfolderPath(index));
            }
        }
        --n;
    }

    if (!vanished && addFiles())
        return true;
    if (!strReturnTo.empty())
        m_dirList.setPath(strReturnTo);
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
