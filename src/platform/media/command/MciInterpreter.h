#pragma once

#include "platform/MediaService.h"
#include "platform/media/command/MciError.h"
#include "platform/media/command/MciTime.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>

class AudioOutput;
class CdDevice;
class CdDrive;
struct MciCommand;

// The media command-string service for CD audio: reads commands of the media
// command language (open, close, set, play, stop, pause, resume, seek,
// status) and carries them out on one CD audio device, which may be open
// under several aliases.
class MciInterpreter : public MediaService
{
public:
    // What opening the drive gave: a drive, or an error code with a clause
    // saying why.
    struct DriveOpening
    {
        std::unique_ptr<CdDrive> drive;
        MciError error = MciError::None;
        std::string detail;
    };
    using DriveOpener = std::function<DriveOpening()>;

    // openDrive is called each time the device is opened and nothing holds
    // it open yet; output carries every playback.
    MciInterpreter(DriveOpener openDrive, std::unique_ptr<AudioOutput> output);
    ~MciInterpreter() override;

    std::uint32_t sendString(const std::string& command, char* reply,
                             std::size_t replyLength) override;
    std::string errorString(std::uint32_t code) override;

    // Puts another disc in, as a door opened and closed on it would: what
    // played stops, and the device stands at the new disc's start under the
    // aliases it is open under. False when the device is not open.
    bool insertDisc(std::unique_ptr<CdDrive> drive);

private:
    struct Alias
    {
        TimeFormat format = TimeFormat::Msf;
        bool shareable = false;
    };

    MciError execute(const MciCommand& command, std::string& reply);
    MciError open(const MciCommand& command);
    MciError close(const MciCommand& command);
    MciError set(const MciCommand& command, Alias& alias);
    MciError play(const MciCommand& command, const Alias& alias);
    MciError seek(const MciCommand& command, const Alias& alias);
    MciError status(const MciCommand& command, const Alias& alias, std::string& reply);
    // Keeps a clause on why the current command failed, for errorString.
    void keepDetail(std::string detail);
    // The device's error for having no disc, its reason kept.
    MciError noDisc(const CdDevice& device);

    std::mutex m_mutex;
    DriveOpener m_openDrive;
    std::unique_ptr<AudioOutput> m_output;
    std::unique_ptr<CdDevice> m_device; // while at least one alias is open
    std::map<std::string, Alias> m_aliases;
    std::map<std::uint32_t, std::string> m_details;
    std::string m_pendingDetail;
};
