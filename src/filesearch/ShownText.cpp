#include "filesearch/ShownText.h"

#include <QByteArray>
#include <QFile>

QString shownText(std::string_view bytes)
{
    QString text =
        QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    return text;
}
