#pragma once

#include <QString>
#include <string_view>

// The text the window shows for a name or path, which is the file system's
// bytes: decoded as the system decodes file names, with control characters
// (a newline is allowed in a name) shown as U+FFFD, so that every name reads
// on one line and no part of it is hidden.
QString shownText(std::string_view bytes);
