#include "filesearch/FileUrls.h"

#include "filesearch/ShownText.h"

#include <QByteArray>
#include <QMimeData>
#include <QStringList>

namespace {

// The text of the paths is what the window shows: control characters are
// replaced, so that pasting a path into a terminal cannot end a command line.
QString pathLines(const std::vector<std::string>& paths)
{
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(paths.size()));
    for (const std::string& path : paths)
        lines << shownText(path);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QUrl fileUrl(std::string_view path)
{
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

std::unique_ptr<QMimeData> filesMimeData(const std::vector<std::string>& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    urls.reserve(static_cast<qsizetype>(paths.size()));
    QByteArray gnome("copy");
    for (const std::string& path : paths) {
        urls << fileUrl(path);
        gnome += '\n' + urls.back().toEncoded();
    }
    data->setUrls(urls);
    data->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
    data->setText(pathLines(paths));
    return data;
}

std::unique_ptr<QMimeData> pathsMimeData(const std::vector<std::string>& paths)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(pathLines(paths));
    return data;
}
