#include "platform/media/images/TocDataFiles.h"

#include "platform/media/images/PlainFile.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace {

// The reader takes a .toc in lines of at most 511 bytes (fgets into 512):
// the rest of a longer line is read as a line of its own.
constexpr std::size_t LongestLine = 511;
// A line's keyword ends at a blank; a data file's name, quoted or not, is the
// next run of characters up to a quote, a tab or a line break.
constexpr const char* KeywordEnds = " \t\n\r";
constexpr const char* NameEnds = "\"\t\n\r";
constexpr std::size_t None = std::string_view::npos;

bool namesDataFile(std::string_view keyword)
{
    return keyword == "FILE" || keyword == "AUDIOFILE" || keyword == "DATAFILE";
}

// Runs of slashes are one on Linux; the reader would take "//" as a comment.
std::string withSingleSlashes(const std::string& path)
{
    std::string single;
    for (const char c : path)
        if (c != '/' || single.empty() || single.back() != '/')
            single += c;
    return single;
}

// The line as the reader is to get it, or false with the reason.
bool copyLine(const std::string& line, const std::string& folder, std::string& copy,
              std::string& error)
{
    // What follows "//" is a comment.
    const std::string_view parsed = std::string_view(line).substr(0, line.find("//"));
    const std::size_t keywordStart = parsed.find_first_not_of(KeywordEnds);
    const std::size_t keywordEnd =
        keywordStart == None ? None : parsed.find_first_of(KeywordEnds, keywordStart);
    // The name starts after the one character that ended the keyword.
    const std::size_t nameStart =
        keywordEnd == None ? None : parsed.find_first_not_of(NameEnds, keywordEnd + 1);
    if (nameStart == None ||
        !namesDataFile(parsed.substr(keywordStart, keywordEnd - keywordStart))) {
        copy += line;
        return true;
    }
    const std::size_t nameEnd = std::min(parsed.find_first_of(NameEnds, nameStart), parsed.size());
    const std::string file = withSingleSlashes(
        (std::filesystem::path(folder) / std::string(parsed.substr(nameStart, nameEnd - nameStart)))
            .string());
    if (file.find_first_of(NameEnds) != None) {
        error = "its data file " + file + " has a quote, tab or line break in its path";
        return false;
    }
    std::string problem;
    if (!plainfile::check(file, problem)) {
        error = "its data file " + file + " " + problem;
        return false;
    }
    // The reader goes on after the character that ended the name; after the
    // closing quote the rewritten line goes on with the same text.
    std::string rest;
    if (nameEnd == parsed.size())
        rest = line.substr(nameEnd);
    else if (line[nameEnd] == '\n')
        rest = "\n";
    else
        rest = line.substr(nameEnd + 1);
    const std::string rewritten = line.substr(0, keywordEnd + 1) + '"' + file + '"' + rest;
    if (rewritten.size() > LongestLine) {
        error = "the path of its data file " + file + " is too long";
        return false;
    }
    copy += rewritten;
    return true;
}

} // namespace

bool copyTocWithAbsoluteDataFiles(const std::string& text, const std::string& folder,
                                  std::string& copy, std::string& error)
{
    // The reader's string handling stops at a NUL byte, ours would not.
    if (text.find('\0') != std::string::npos) {
        error = "it is not a text file";
        return false;
    }
    copy.clear();
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string::npos ? text.size() : newline + 1;
        const std::string line = text.substr(start, end - start);
        start = end;
        if (line.size() > LongestLine) {
            error = "it has a line longer than 511 bytes";
            return false;
        }
        if (!copyLine(line, folder, copy, error))
            return false;
    }
    return true;
}
