#include "platform/media/images/DiscImage.h"

#include "platform/media/drives/LibcdioDrive.h"
#include "platform/media/images/CueFileLines.h"
#include "platform/media/images/CueImageDrive.h"
#include "platform/media/images/CueImageFiles.h"
#include "platform/media/images/CueSheet.h"
#include "platform/media/images/PlainFile.h"

#include <cstring>
#include <filesystem>
#include <strings.h>

namespace {

bool endsWith(const std::string& path, const char* extension)
{
    const std::size_t length = std::strlen(extension);
    return path.size() > length && strcasecmp(path.c_str() + path.size() - length, extension) == 0;
}

// A sheet of one raw little-endian bin, the one named like the sheet, and no
// CD-Text file: what libcdio's own cue reader plays (and gives the reasons
// for, when the sheet is broken).
bool libcdioReadsSheet(const std::string& path)
{
    std::string text;
    std::string problem;
    CueSheet sheet;
    if (!plainfile::read(path, LongestCueSheet, text, problem))
        return false;
    // A sheet without a FILE line is read from that bin too.
    if (readCueFileLines(text).files.empty())
        return true;
    if (!parseCueSheet(text, sheet, problem))
        return false;
    if (sheet.files.size() != 1 || sheet.files.front().type != CueSheet::FileType::Binary ||
        !sheet.cdTextFile.empty())
        return false;
    const std::string file = findCueDataFile(path, sheet.files.front().name, true);
    std::error_code failed;
    return !file.empty() && std::filesystem::equivalent(file, binNamedLike(path), failed);
}

} // namespace

bool namesDiscImage(const std::string& path)
{
    return endsWith(path, ".cue") || endsWith(path, ".toc") || endsWith(path, ".nrg");
}

std::unique_ptr<CdDrive> openDiscImage(const std::string& path, std::string& error)
{
    std::string problem;
    if (!plainfile::reachable(path, problem)) {
        error = path + " " + problem;
        return nullptr;
    }
    if (endsWith(path, ".toc"))
        return LibcdioDrive::open(path, LibcdioDrive::Kind::TocImage, error);
    if (endsWith(path, ".nrg"))
        return LibcdioDrive::open(path, LibcdioDrive::Kind::NrgImage, error);
    if (libcdioReadsSheet(path))
        return LibcdioDrive::open(path, LibcdioDrive::Kind::CueImage, error);
    auto drive = CueImageDrive::open(path, problem);
    if (!drive)
        error = "the disc image " + path + " cannot be used: " + problem;
    return drive;
}
