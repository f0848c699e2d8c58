#include "filesearch/NameKey.h"

#include <QFile>
#include <QString>

namespace namekey {

std::string fold(std::string_view name)
{
    std::string key(name);
    bool ascii = true;
    for (char& c : key) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (ascii)
        return key;
    const QByteArray bytes(name.data(), static_cast<qsizetype>(name.size()));
    return QFile::decodeName(bytes).toCaseFolded().toStdString();
}

} // namespace namekey
