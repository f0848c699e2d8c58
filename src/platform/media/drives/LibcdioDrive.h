#pragma once

#include "platform/media/device/CdDrive.h"

#include <memory>
#include <mutex>
#include <string>

typedef struct _CdIo CdIo_t;

// A CD drive through libcdio: a real drive by its device node, or a cue
// sheet of one raw bin named like it that libcdio reads itself, which acts
// as a drive whose door opens to "no disc" and closes to the image again
// (read afresh, so an image rewritten meanwhile is the new disc).
class LibcdioDrive : public CdDrive
{
public:
    enum class Kind
    {
        Device,
        CueImage
    };

    ~LibcdioDrive() override;

    // Opens path as kind. A device opens with or without a disc in it; an
    // image must be readable and whole. On failure returns null with what
    // is wrong, a short clause, in error.
    static std::unique_ptr<LibcdioDrive> open(const std::string& path, Kind kind,
                                              std::string& error);

    bool mediaPresent() override;
    bool doorOpen() override;
    bool readToc(CdToc& toc) override;
    bool readAudio(int start, int count, std::uint8_t* buffer) override;
    bool setDoor(bool open) override;

private:
    LibcdioDrive(std::string path, Kind kind, CdIo_t* handle);
    static CdIo_t* openHandle(const std::string& path, Kind kind, std::string& error);
    void closeHandle();
    bool isImage() const { return m_kind != Kind::Device; }

    const std::string m_path;
    const Kind m_kind;
    std::mutex m_mutex;
    CdIo_t* m_handle = nullptr;
    bool m_imageDoorOpen = false;
};
