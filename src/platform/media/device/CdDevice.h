#pragma once

#include "platform/media/command/MciError.h"
#include "platform/media/device/CdDrive.h"
#include "platform/media/device/CdPlayback.h"

#include <memory>
#include <optional>
#include <string>

class AudioOutput;

// The CD audio device behind the command language: a drive, where on the
// disc the device stands, and the playback. Every question first brings the
// device up to date with the drive, so a disc taken out, a door opened or a
// disc played to its end shows at once.
class CdDevice
{
public:
    enum class Mode
    {
        Playing,
        Paused,
        Stopped,
        Open,
        NotReady
    };

    CdDevice(std::unique_ptr<CdDrive> drive, AudioOutput& output);
    ~CdDevice();
    CdDevice(const CdDevice&) = delete;
    CdDevice& operator=(const CdDevice&) = delete;

    // The disc's table of contents, or null when there is no readable disc.
    const CdToc* toc();
    // Why toc() is null: no disc, a disc whose contents cannot be read, or
    // an image that can no longer be read; for the last, detail says why.
    MciError noDiscError(std::string& detail) const;
    Mode mode();
    // The sector the device stands on or is playing.
    int position();

    // Plays from `from` (default: where the device stands) up to `to`
    // (default: the end of the run of audio tracks). With wait, returns once
    // the range has been played or stopped. Where an error has a reason
    // (NoAudioOutput, an image that can no longer be read, audio that ends
    // short), detail says it; commands below fill detail the same way.
    MciError play(std::optional<int> from, std::optional<int> to, bool wait, std::string& detail);
    MciError stop();
    MciError pause(std::string& detail);
    MciError resume(std::string& detail);
    MciError seek(int sector, std::string& detail);
    // Closing the door on an image that can no longer be read fails with the
    // reason in detail; the door is closed all the same.
    MciError setDoor(bool open, std::string& detail);

private:
    void refresh();
    void endPlayback();
    // Names the sound stream after the track being heard.
    void nameStream(int track);

    std::unique_ptr<CdDrive> m_drive;
    AudioOutput& m_output;
    CdPlayback m_playback;
    std::optional<CdToc> m_toc;
    int m_position = 0;
    bool m_unreadable = false; // a disc is in but its table of contents cannot be read
    bool m_playing = false;    // the playback holds a range, playing, paused or just finished
    // The playback as the last refresh found it while m_playing.
    CdPlayback::Status m_heard;
    int m_namedTrack = 0; // the track the sound stream is named after
    // Why the last playback stopped short where the device now stands: the
    // disc's audio ends there. Playing on from there says so instead.
    std::string m_stoppedShort;
};
