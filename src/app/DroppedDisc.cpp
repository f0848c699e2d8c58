#include "app/DroppedDisc.h"

#include <QMimeData>
#include <QUrl>

QString droppedDiscImage(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        for (const char* suffix : {".cue", ".toc", ".nrg"})
            if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
                return path;
    }
    return QString();
}
