/*
 * Chooses an image reader by the path's extension, once the path proves reachable, and lets
 * ImageDrive build the drive with it. The clause either step leaves in problem becomes a whole
 * message naming the path.
 */
#include "platform/media/images/DiscImage.h"

#include "platform/media/images/CueImage.h"
#include "platform/media/images/ImageDrive.h"
#include "platform/media/images/NeroImage.h"
#include "platform/media/images/PlainFile.h"
#include "platform/media/images/TocImage.h"

#include <cstring>
#include <strings.h>

namespace {

bool endsWith(const std::string& path, const char* extension)
{
    const std::size_t length = std::strlen(extension);
    // The strict comparison keeps the pointer inside the string and wants a name before the
    // extension: "a.cue" matches, ".cue" alone does not.
    return path.size() > length && strcasecmp(path.c_str() + path.size() - length, extension) == 0;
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
    // Any extension but .toc and .nrg falls to the cue sheet reader.
    const ImageDrive::Reader reader = endsWith(path, ".toc")   ? &readTocImage
                                      : endsWith(path, ".nrg") ? &readNeroImage
                                                               : &readCueImage;
    auto drive = ImageDrive::open(path, reader, problem);
    if (!drive)
        error = "the disc image " + path + " cannot be used: " + problem;
    return drive;
}
