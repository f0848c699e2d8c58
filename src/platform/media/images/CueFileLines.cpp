/*
 * Walks a cue sheet line by line, splitting each line into words and carrying forward the files
 * listed so far and the current track number. The order of lines therefore decides which file a
 * track or index is tied to.
 */
#include "platform/media/images/CueFileLines.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {

// The words of a line, a quoted word taken whole without its quotes.
std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string::npos)
            break;
        if (line[at] == '"') {
            const std::size_t close = line.find('"', at + 1);
            // An unclosed quote drops the rest of the line but keeps the words before it.
            if (close == std::string::npos)
                break;
            words.push_back(line.substr(at + 1, close - at - 1));
            at = close + 1;
        } else {
            const std::size_t end = line.find_first_of(" \t\r", at);
            words.push_back(line.substr(at, end - at));
            at = end;
        }
    }
    return words;
}

std::string upper(std::string word)
{
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

} // namespace

CueFileLines readCueFileLines(const std::string& cueText)
{
    CueFileLines lines;
    std::istringstream in(cueText);
    std::string line;
    int track = 0;
    while (std::getline(in, line)) {
        const std::vector<std::string> words = wordsOf(line);
        if (words.empty())
            continue;
        const std::string keyword = upper(words[0]);
        if (keyword == "FILE" && words.size() >= 2 && !words[1].empty()) {
            lines.files.push_back({words[1], words.size() >= 3 ? upper(words[2]) : ""});
        } else if (keyword == "TRACK" && words.size() >= 2 && !lines.files.empty()) {
            track = std::atoi(words[1].c_str());
            // Provisional: an INDEX 01 after a further FILE line replaces it. With FILE a, TRACK
            // 02, INDEX 00, FILE b, INDEX 01, track 2 starts at file 0, its pregap stays 0 and the
            // track moves to 1.
            lines.trackFile[track] = static_cast<int>(lines.files.size()) - 1;
        } else if (keyword == "INDEX" && words.size() >= 2 && track > 0) {
            const int index = std::atoi(words[1].c_str());
            // Never negative, since track is set only after a FILE line.
            const int file = static_cast<int>(lines.files.size()) - 1;
            if (index == 1)
                lines.trackFile[track] = file;
            else if (index == 0)
                lines.pregapFile[track] = file;
        }
    }
    return lines;
}
