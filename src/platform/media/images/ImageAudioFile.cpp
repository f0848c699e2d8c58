/*
 * Opens one data file of a disc image as raw or decoded audio, and words the failure a read
 * reports when the data stops before the file's stated length.
 */
#include "platform/media/images/ImageAudioFile.h"

#include "platform/media/command/MciTime.h"
#include "platform/media/device/CdDrive.h"
#include "platform/media/images/DecodedAudio.h"
#include "platform/media/images/PlainFile.h"
#include "platform/media/images/RawAudioFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string timeOf(std::int64_t frame)
{
    // The division drops a part sector: at 588 frames a sector, frames 44,100 to 44,687 all count
    // as sector 75, one second.
    return mcitime::formatLength(TimeFormat::Msf, static_cast<int>(frame / CdDrive::SectorFrames));
}

} // namespace

bool ImageAudioFile::endedAt(std::int64_t frame)
{
    m_endsEarly = "is shorter than its length of " + timeOf(frames()) + ": its audio ends at " +
                  timeOf(frame);
    return false;
}

std::unique_ptr<ImageAudioFile> ImageAudioFile::open(const std::string& path,
                                                     DiscLayout::FileType type, std::string& error)
{
    const int fd = plainfile::open(path, error);
    if (fd < 0)
        return nullptr;
    if (type != DiscLayout::FileType::Decoded) {
        struct stat info
        {
        };
        ::fstat(fd, &info);
        return std::make_unique<RawAudioFile>(fd, info.st_size,
                                              type == DiscLayout::FileType::Motorola);
    }
    // When decoding cannot start, the descriptor is still this function's to close.
    if (auto file = openDecodedAudio(fd, error))
        return file;
    ::close(fd);
    return nullptr;
}
