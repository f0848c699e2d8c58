#include "filesearch/FileUrls.h"

QByteArray encodedFileUrl(std::string_view path)
{
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return "file://" + bytes.toPercentEncoding("/");
}

QUrl fileUrl(std::string_view path)
{
    return QUrl::fromEncoded(encodedFileUrl(path), QUrl::StrictMode);
}
