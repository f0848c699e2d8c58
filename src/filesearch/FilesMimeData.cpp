#include "filesearch/FilesMimeData.h"

#include "filesearch/FileUrls.h"
#include "filesearch/ShownText.h"

namespace {

const QString UriList = QStringLiteral("text/uri-list");
const QString GnomeFiles = QStringLiteral("x-special/gnome-copied-files");
const QString PlainText = QStringLiteral("text/plain");
const QString Utf8Text = QStringLiteral("text/plain;charset=utf-8");

} // namespace

QStringList FilesMimeData::formats() const
{
    if (m_carry == Carry::Paths)
        return {PlainText, Utf8Text};
    return {UriList, GnomeFiles, PlainText, Utf8Text};
}

bool FilesMimeData::hasFormat(const QString& mimeType) const
{
    return formats().contains(mimeType);
}

QVariant FilesMimeData::retrieveData(const QString& mimeType, QMetaType) const
{
    if (!hasFormat(mimeType))
        return {};
    if (mimeType == PlainText || mimeType == Utf8Text) {
        // What the window shows: control characters are replaced, so that
        // pasting a path into a terminal cannot end a command line.
        QString text;
        for (const std::string& path : m_paths) {
            if (!text.isEmpty())
                text += QLatin1Char('\n');
            text += shownText(path);
        }
        return mimeType == PlainText ? QVariant(text) : QVariant(text.toUtf8());
    }
    QByteArray list = mimeType == GnomeFiles ? QByteArray("copy") : QByteArray();
    for (const std::string& path : m_paths) {
        if (mimeType == GnomeFiles)
            list += '\n' + encodedFileUrl(path);
        else
            list += encodedFileUrl(path) + "\r\n";
    }
    return list;
}
