#pragma once

#include "platform/media/device/CdDrive.h"
#include "platform/media/images/DiscLayout.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

// A disc image played as a drive: whatever reader made its layout, the drive
// reads sectors from the layout's files and silences. Its door opens to "no
// disc" and closes to the image again, read afresh by the same reader, so an
// image rewritten meanwhile is the new disc.
class ImageDrive : public CdDrive
{
public:
    // Reads the image at path into layout; on failure returns false with
    // what is wrong, a short clause, in error.
    using Reader =
        std::function<bool(const std::string& path, DiscLayout& layout, std::string& error)>;

    // Reads the image at path with reader; on failure returns null with what
    // the reader said is wrong in error.
    static std::unique_ptr<ImageDrive> open(const std::string& path, Reader reader,
                                            std::string& error);

    bool mediaPresent() override;
    bool doorOpen() override;
    bool readToc(CdToc& toc) override;
    bool readAudio(int start, int count, std::uint8_t* buffer) override;
    bool setDoor(bool open) override;
    std::string lastingReadFailure() override;
    std::string whyNoDisc() override;

private:
    ImageDrive(std::string path, Reader reader, std::unique_ptr<DiscLayout> layout);
    bool readPiece(const DiscLayout::Piece& piece, int sector, int count, std::uint8_t* out);

    const std::string m_path;
    const Reader m_reader;
    std::mutex m_mutex;
    std::unique_ptr<DiscLayout> m_layout; // null while the door is open or the image is unreadable
    CdToc m_toc;
    bool m_doorOpen = false;
    std::string m_readFailure; // why the last read met the end of a file's audio
    std::string m_loadFailure; // why the image could not be read again
};
