#include "filesearch/FoundFileActions.h"

#include "filesearch/FileUrls.h"
#include "filesearch/FoundFiles.h"
#include "filesearch/ShownText.h"
#include "platform/DesktopFiles.h"
#include "platform/Dialogs.h"
#include "platform/ProductName.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

const QString Title = QLatin1String(ProductName);

} // namespace

void FoundFileActions::open(std::size_t row)
{
    const std::optional<std::string> path = existingPath(row);
    if (path && !m_desktop.open(fileUrl(*path)))
        cannotOpen(*path);
}

bool FoundFileActions::canOpenWith()
{
    return m_desktop.canOpenWith();
}

void FoundFileActions::openWith(std::size_t row)
{
    const std::optional<std::string> path = existingPath(row);
    if (path && !m_desktop.openWith(fileUrl(*path)))
        cannotOpen(*path);
}

void FoundFileActions::showInFolder(std::size_t row)
{
    const std::optional<std::string> path = existingPath(row);
    if (path)
        m_desktop.showInFolder(fileUrl(*path));
}

std::optional<std::string> FoundFileActions::existingPath(std::size_t row)
{
    // The results may have been cleared while a menu on one of them was open.
    if (row >= m_found.count())
        return std::nullopt;
    std::string path = m_found.path(row);
    // Only a file that is gone is reported here; one that cannot be reached
    // for another reason is left to the opener, which says why.
    struct stat status;
    if (::stat(path.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR))
        return path;
    m_dialogs.message(
        QStringLiteral("\"%1\" is no longer there; it was moved or deleted after the search.")
            .arg(shownText(path)),
        Title);
    return std::nullopt;
}

void FoundFileActions::cannotOpen(const std::string& path)
{
    m_dialogs.message(
        QStringLiteral("No application could be started to open \"%1\".").arg(shownText(path)),
        Title);
}
