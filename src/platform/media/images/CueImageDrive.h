#pragma once

#include "platform/media/device/CdDrive.h"

#include <memory>
#include <mutex>
#include <string>

struct LoadedCueImage;

// A disc image made of a cue sheet and the data files it names (raw,
// big-endian raw, or any audio file libsndfile decodes), laid out as a disc.
// It acts as a drive whose door opens to "no disc" and closes to the image
// again, read afresh.
class CueImageDrive : public CdDrive
{
public:
    ~CueImageDrive() override;

    // Opens the sheet at path; on failure returns null with what is wrong,
    // a short clause, in error.
    static std::unique_ptr<CueImageDrive> open(const std::string& path, std::string& error);

    bool mediaPresent() override;
    bool doorOpen() override;
    bool readToc(CdToc& toc) override;
    bool readAudio(int start, int count, std::uint8_t* buffer) override;
    bool setDoor(bool open) override;

private:
    CueImageDrive(std::string path, std::unique_ptr<LoadedCueImage> image);

    const std::string m_path;
    std::mutex m_mutex;
    std::unique_ptr<LoadedCueImage> m_image;
    bool m_doorOpen = false;
};
