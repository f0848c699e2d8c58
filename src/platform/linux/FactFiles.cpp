#include "platform/linux/FactFiles.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace factfiles {

namespace {

// Larger than any real /proc or /etc file the facts read; a file that is
// bigger is odd and read no further.
constexpr qint64 MaxFileSize = 8 * 1024 * 1024;

} // namespace

std::optional<QByteArray> readFile(const QString& path)
{
    // Read with the system calls: files under /proc and /sys report a size
    // of 0, which buffered readers take for an empty file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray content;
    char chunk[4096];
    while (content.size() < MaxFileSize) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        content.append(chunk, n);
    }
    ::close(fd);
    return content;
}

QString udevDecoded(const QString& name)
{
    const QByteArray encoded = QFile::encodeName(name);
    QByteArray bytes;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        bool ok = false;
        if (encoded[i] == '\\' && i + 3 < encoded.size() && encoded[i + 1] == 'x') {
            const int value = encoded.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                bytes += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        bytes += encoded[i];
    }
    return QString::fromUtf8(bytes);
}

std::optional<std::uint32_t> serialFromUuid(const QString& uuid)
{
    QString digits = uuid;
    digits.remove(u'-');
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]+$"));
    if (digits.size() < 8 || !hex.match(digits).hasMatch())
        return std::nullopt;
    const QString part = digits.size() == 16 ? digits.right(8) : digits.left(8);
    bool ok = false;
    const std::uint32_t value = part.toUInt(&ok, 16);
    return ok ? std::optional<std::uint32_t>(value) : std::nullopt;
}

std::optional<QString> assignment(const QByteArray& text, const QByteArray& name)
{
    for (const QByteArray& rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (!line.startsWith(name + '='))
            continue;
        const QByteArray value = line.mid(name.size() + 1);
        QByteArray result;
        if (!value.isEmpty() && (value[0] == '"' || value[0] == '\'')) {
            const char quote = value[0];
            for (qsizetype i = 1; i < value.size() && value[i] != quote; ++i) {
                if (quote == '"' && value[i] == '\\' && i + 1 < value.size())
                    ++i;
                result += value[i];
            }
        } else {
            const qsizetype end = value.indexOf('#');
            result = (end < 0 ? value : value.left(end)).trimmed();
        }
        return QString::fromUtf8(result);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> countRanges(const QByteArray& text)
{
    std::uint64_t count = 0;
    const QByteArray list = text.trimmed();
    if (list.isEmpty())
        return std::nullopt;
    for (const QByteArray& range : list.split(',')) {
        const QList<QByteArray> ends = range.split('-');
        bool okFirst = false;
        bool okLast = false;
        const qulonglong first = ends.value(0).toULongLong(&okFirst);
        const qulonglong last = ends.size() == 2 ? ends[1].toULongLong(&okLast) : first;
        if (!okFirst || (ends.size() == 2 && !okLast) || ends.size() > 2 || last < first)
            return std::nullopt;
        count += std::min<qulonglong>(last - first + 1, std::numeric_limits<std::uint32_t>::max());
    }
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace factfiles
