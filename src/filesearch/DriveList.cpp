#include "filesearch/DriveList.h"

#include "filesearch/FolderPath.h"
#include "filesearch/NameKey.h"

#include <algorithm>

DriveList::DriveList(std::vector<std::string> mountPaths)
{
    for (std::string& path : mountPaths)
        path = folderpath::normal(path);
    mountPaths.push_back("/");
    std::sort(mountPaths.begin(), mountPaths.end(), [](const std::string& a, const std::string& b) {
        if (a == "/" || b == "/")
            return a == "/" && b != "/";
        return namekey::less(namekey::fold(a), a, namekey::fold(b), b);
    });
    mountPaths.erase(std::unique(mountPaths.begin(), mountPaths.end()), mountPaths.end());
    m_drives = std::move(mountPaths);
}

void DriveList::setIndex(int index)
{
    if (index >= 0 && index < count())
        m_index = index;
}

int DriveList::driveOf(const std::string& folder) const
{
    int best = 0;
    for (int i = 0; i < count(); ++i) {
        if (folderpath::contains(m_drives[i], folder) && m_drives[i].size() > m_drives[best].size())
            best = i;
    }
    return best;
}
