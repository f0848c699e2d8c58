#include "platform/media/SystemMediaService.h"

#include "platform/media/LibcdioDrive.h"
#include "platform/media/MciInterpreter.h"
#include "platform/media/PulseAudioOutput.h"

#include <cdio/cdio.h>
#include <cstdlib>
#include <strings.h>
#include <sys/stat.h>

namespace {

bool namesCueSheet(const std::string& path)
{
    return path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".cue") == 0;
}

MciInterpreter::DriveOpening openSystemDrive(const std::string& named)
{
    MciInterpreter::DriveOpening opening;
    std::string path;
    if (!named.empty()) {
        path = named;
    } else {
        driver_id_t driver = DRIVER_DEVICE;
        char* found = cdio_get_default_device_driver(&driver);
        if (!found) {
            opening.error = MciError::NoDrive;
            return opening;
        }
        path = found;
        std::free(found);
    }
    const LibcdioDrive::Kind kind =
        namesCueSheet(path) ? LibcdioDrive::Kind::CueImage : LibcdioDrive::Kind::Device;
    struct stat info
    {
    };
    if (kind == LibcdioDrive::Kind::Device && ::stat(path.c_str(), &info) == 0 &&
        !S_ISBLK(info.st_mode) && !S_ISCHR(info.st_mode)) {
        opening.error = MciError::ImageUnreadable;
        opening.detail = path + " is neither a CD device nor a .cue cue sheet";
        return opening;
    }
    opening.drive = LibcdioDrive::open(path, kind, opening.detail);
    if (!opening.drive)
        opening.error = named.empty() ? MciError::NoDrive : MciError::ImageUnreadable;
    return opening;
}

} // namespace

std::unique_ptr<MediaService> createSystemMediaService(const std::string& namedOnCommandLine)
{
    std::string named = namedOnCommandLine;
    if (named.empty()) {
        const char* variable = std::getenv("QUILLBAY_CD");
        named = variable ? variable : "";
    }
    return std::make_unique<MciInterpreter>([named] { return openSystemDrive(named); },
                                            std::make_unique<PulseAudioOutput>());
}
