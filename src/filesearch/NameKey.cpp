#include "filesearch/NameKey.h"

#include <QFile>
#include <QString>
#include <cstring>

namespace namekey {

void foldAscii(std::string_view name, char* out)
{
    for (const char c : name)
        *out++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string fold(std::string_view name)
{
    switch (foldingOf(name)) {
    case Folding::None:
        return std::string(name);
    case Folding::Ascii: {
        std::string key(name.size(), '\0');
        foldAscii(name, key.data());
        return key;
    }
    case Folding::Unicode:
        break;
    }
    const QByteArray bytes(name.data(), static_cast<qsizetype>(name.size()));
    return QFile::decodeName(bytes).toCaseFolded().toStdString();
}

} // namespace namekey
