#pragma once

#include <QUrl>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;

// A local file's URL made from its path's bytes exactly: every byte outside
// the URL's unreserved characters is percent-encoded, so a name that is not
// valid in the system's encoding still reaches the desktop unchanged.
QUrl fileUrl(std::string_view path);

// Files as a copy or a drag carries them: text/uri-list for file managers
// and anything that takes files, GNOME's copied-files list (its file manager
// pastes only that), and the paths as plain text, one a line, for terminals
// and editors.
std::unique_ptr<QMimeData> filesMimeData(const std::vector<std::string>& paths);

// The paths alone, as plain text, one a line.
std::unique_ptr<QMimeData> pathsMimeData(const std::vector<std::string>& paths);
