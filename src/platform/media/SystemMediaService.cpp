/*
 * Builds the interpreter from a sound output and a callback that finds and opens the drive. The
 * name is settled once, when the service is created, while the drive is opened only when the
 * interpreter calls back. A failure travels in DriveOpening as an error code and a detail, with
 * drive left null.
 */
#include "platform/media/SystemMediaService.h"

#include "platform/media/command/MciInterpreter.h"
#include "platform/media/drives/SystemDrives.h"
#include "platform/media/images/DiscImage.h"
#include "platform/media/sound/SoundOutputs.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

MciInterpreter::DriveOpening openSystemDrive(const std::string& named)
{
    MciInterpreter::DriveOpening opening;
    std::string path;
    if (!named.empty()) {
        path = named;
    } else if (!findDefaultCdDrive(path, opening.detail)) {
        opening.error = MciError::NoDrive;
        return opening;
    }
    struct stat info
    {
    };
    // The image test comes before stat, since an image is itself a regular file and would be
    // refused below. A path that stat cannot reach goes on to openCdDrive, which gets to fill the
    // detail.
    if (namesDiscImage(path)) {
        opening.drive = openDiscImage(path, opening.detail);
    } else if (::stat(path.c_str(), &info) == 0 && !S_ISBLK(info.st_mode) &&
               !S_ISCHR(info.st_mode)) {
        opening.error = MciError::ImageUnreadable;
        opening.detail = path + " is neither a CD device nor a disc image (.cue, .toc, .nrg)";
        return opening;
    } else {
        opening.drive = openCdDrive(path, opening.detail);
    }
    // Tells a failed default drive from a failed name, as the two codes give the user different
    // advice.
    if (!opening.drive)
        opening.error = named.empty() ? MciError::NoDrive : MciError::ImageUnreadable;
    return opening;
}

} // namespace

std::unique_ptr<MciInterpreter> createSystemMediaService(const std::string& namedOnCommandLine)
{
    std::string named = namedOnCommandLine;
    if (named.empty()) {
        const char* variable = std::getenv("QUILLBAY_CD");
        named = variable ? variable : "";
    }
    return std::make_unique<MciInterpreter>([named] { return openSystemDrive(named); },
                                            makeSoundOutput());
}
