/*
 * Scans cue sheet text line by line and collects the name each FILE line gives, passing over
 * without an error a line that lacks a name or leaves its quote open.
 */
#include "platform/media/CueDataFiles.h"

#include <sstream>
#include <strings.h>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<std::string> cueDataFiles(const std::string& cueText)
{
    std::vector<std::string> files;
    std::istringstream lines(cueText);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t keyword = line.find_first_not_of(" \t");
        // The size is checked first because line[keyword + 4], the blank that sets FILE apart from
        // a longer word, has to exist.
        if (keyword == std::string::npos || line.size() < keyword + 5 ||
            strncasecmp(line.c_str() + keyword, "FILE", 4) != 0 || !isBlank(line[keyword + 4]))
            continue;
        const std::size_t at = line.find_first_not_of(" \t", keyword + 4);
        if (at == std::string::npos)
            continue;
        std::string name;
        if (line[at] == '"') {
            const std::size_t close = line.find('"', at + 1);
            if (close == std::string::npos)
                continue;
            name = line.substr(at + 1, close - at - 1);
        } else {
            // Without a blank after the name, find_first_of gives npos and substr stops at the
            // line's end; \r ends the name in CRLF text.
            name = line.substr(at, line.find_first_of(" \t\r", at) - at);
        }
        if (!name.empty())
            files.push_back(name);
    }
    return files;
}
