#pragma once

#include <QByteArray>
#include <QUrl>
#include <string_view>

// A local file's URL made from its path's bytes exactly: every byte outside
// the URL's unreserved characters is percent-encoded, so a name that is not
// valid in the system's encoding still reaches the desktop unchanged.
QUrl fileUrl(std::string_view path);

// The same URL in its encoded form, as text/uri-list carries it.
QByteArray encodedFileUrl(std::string_view path);
