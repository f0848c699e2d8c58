#include "platform/MountTable.h"

#include <QFile>
#include <QList>

namespace {

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// "\040" and the like stand for the byte with that octal value.
QString unescaped(const QByteArray& field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) &&
            isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            bytes += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                       (field[i + 3] - '0'));
            i += 3;
        } else {
            bytes += field[i];
        }
    }
    return QFile::decodeName(bytes);
}

} // namespace

std::vector<MountEntry> parseMountTable(const QByteArray& text)
{
    std::vector<MountEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        entries.push_back({unescaped(fields[0]), unescaped(fields[1]), unescaped(fields[2])});
    }
    return entries;
}
