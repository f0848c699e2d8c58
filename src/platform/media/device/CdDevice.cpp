/*
 * Keeps a drive's disc, the place the device stands at and the running playback in step for the
 * commands. Nearly every command starts with refresh(), which drops what is known of a missing
 * disc, reads a new table of contents and notices a playback that has finished, so the code after
 * it can rely on m_toc and m_playing. While nothing plays, m_position holds the place;
 * endPlayback() carries the heard position back into it.
 */
#include "platform/media/device/CdDevice.h"

#include "platform/media/command/MciTime.h"
#include "platform/media/sound/AudioOutput.h"

// m_playback uses the drive m_drive owns, so m_drive must stay declared before it: built first,
// destroyed last.
CdDevice::CdDevice(std::unique_ptr<CdDrive> drive, AudioOutput& output)
    : m_drive(std::move(drive)), m_output(output), m_playback(*m_drive, output)
{
}

CdDevice::~CdDevice()
{
    m_playback.stop();
}

void CdDevice::endPlayback()
{
    if (!m_playing)
        return;
    // stop() joins the worker, so the failure read next is final. A playback cut off by the stop
    // records none, which leaves m_stoppedShort empty.
    m_position = m_playback.stop();
    m_stoppedShort = m_playback.status().failure;
    m_playing = false;
}

void CdDevice::refresh()
{
    if (!m_drive->mediaPresent()) {
        // Comes before the resets, since it writes m_position and m_stoppedShort itself.
        endPlayback();
        m_stoppedShort.clear();
        m_toc.reset();
        m_namedTrack = 0;
        m_position = 0;
        m_unreadable = false;
        return;
    }
    if (!m_toc) {
        CdToc toc;
        // After a failed read m_toc stays empty, so the next refresh tries again.
        m_unreadable = !m_drive->readToc(toc);
        if (m_unreadable)
            return;
        m_toc = std::move(toc);
        m_position = m_toc->tracks.front().start;
    }
    if (!m_playing)
        return;
    // One look at the playback serves the whole question: each look asks the
    // sound output where it stands.
    m_heard = m_playback.status();
    // The worker ended by itself; endPlayback() collects its final position and failure.
    if (!m_heard.active)
        endPlayback();
    else
        nameStream(mcitime::trackAt(*m_toc, m_heard.position));
}

void CdDevice::nameStream(int track)
{
    if (track == m_namedTrack || !m_toc || track < 1)
        return;
    m_namedTrack = track;
    std::string name = "Quillbay \u2014 track " + std::to_string(track);
    const std::string& title = m_toc->tracks[track - 1].text.title;
    if (!title.empty())
        name += ": " + title;
    m_output.setMediaName(name);
}

MciError CdDevice::noDiscError(std::string& detail) const
{
    if (m_unreadable)
        return MciError::HardwareError;
    detail = m_drive->whyNoDisc();
    return detail.empty() ? MciError::NoDisc : MciError::ImageUnreadable;
}

const CdToc* CdDevice::toc()
{
    refresh();
    // The pointer leads into m_toc and dies when a later refresh finds no disc or the door is
    // moved.
    return m_toc ? &*m_toc : nullptr;
}

CdDevice::Mode CdDevice::mode()
{
    refresh();
    if (!m_toc)
        return m_drive->doorOpen() ? Mode::Open : Mode::NotReady;
    if (m_playing)
        return m_heard.paused ? Mode::Paused : Mode::Playing;
    return Mode::Stopped;
}

int CdDevice::position()
{
    refresh();
    return m_playing ? m_heard.position : m_position;
}

MciError CdDevice::play(std::optional<int> from, std::optional<int> to, bool wait,
                        std::string& detail)
{
    refresh();
    if (!m_toc)
        return noDiscError(detail);
    const CdToc& toc = *m_toc;

    // Without a new end, a paused playback goes on and a running one is left alone. With one, the
    // code falls through and restarts from the heard position.
    if (!from && m_playing) {
        const CdPlayback::Status status = m_playback.status();
        if (status.paused && !to) {
            m_playback.setPaused(false);
            if (wait)
                m_playback.waitFinished();
            return MciError::None;
        }
        if (!to) {
            if (wait)
                m_playback.waitFinished();
            return MciError::None;
        }
    }

    // The audio broke off where the device stands, so the reason is repeated until a seek, an
    // explicit start or the door clears it.
    if (!from && !m_playing && !m_stoppedShort.empty()) {
        detail = m_stoppedShort;
        return MciError::HardwareError;
    }
    int start = from ? *from : (m_playing ? m_playback.status().position : m_position);
    int track = mcitime::trackAt(toc, start);
    if (!from) {
        // From where the device stands: at the end of the disc that is the
        // start again, and on a data track the next audio track.
        if (start >= toc.leadOut) {
            start = toc.tracks.front().start;
            track = 1;
        }
        // Standing at sector 500 in a data track 1, with audio track 2 at 20000, playing starts at
        // 20000.
        while (track <= static_cast<int>(toc.tracks.size()) && !toc.tracks[track - 1].audio)
            ++track;
        if (track > static_cast<int>(toc.tracks.size()))
            return MciError::NotAudioTrack;
        if (start < toc.tracks[track - 1].start)
            start = toc.tracks[track - 1].start;
    } else if (start < toc.leadOut && !toc.tracks[track - 1].audio) {
        return MciError::NotAudioTrack;
    }

    // Playing stops where a data track begins.
    int end = to ? *to : toc.leadOut;
    // track is 1-based, so index t = track is already the track after the one being played.
    for (std::size_t t = track; t < toc.tracks.size(); ++t) {
        if (!toc.tracks[t].audio && toc.tracks[t].start < end)
            end = toc.tracks[t].start;
    }
    // Also refuses an explicit start at the lead-out when no end was given.
    if (start >= end)
        return MciError::OutOfRange;

    // The old range ends only once the new one is known to be valid. The assignments follow
    // because endPlayback() overwrites both members.
    endPlayback();
    m_stoppedShort.clear();
    m_position = start;
    nameStream(track);
    if (!m_playback.start(start, end, detail))
        return MciError::NoAudioOutput;
    m_playing = true;
    if (wait) {
        m_playback.waitFinished();
        endPlayback();
        if (!m_stoppedShort.empty()) {
            detail = m_stoppedShort;
            return MciError::HardwareError;
        }
    }
    return MciError::None;
}

MciError CdDevice::stop()
{
    refresh();
    endPlayback();
    return MciError::None;
}

MciError CdDevice::pause(std::string& detail)
{
    refresh();
    if (!m_toc)
        return noDiscError(detail);
    if (m_playing)
        m_playback.setPaused(true);
    return MciError::None;
}

MciError CdDevice::resume(std::string& detail)
{
    refresh();
    if (!m_toc)
        return noDiscError(detail);
    if (m_playing) {
        m_playback.setPaused(false);
        return MciError::None;
    }
    // Nothing is paused, so this plays from where the device stands, with play()'s own rules for
    // data tracks and the disc's end.
    return play(std::nullopt, std::nullopt, false, detail);
}

MciError CdDevice::seek(int sector, std::string& detail)
{
    refresh();
    if (!m_toc)
        return noDiscError(detail);
    endPlayback();
    m_stoppedShort.clear();
    // Set after endPlayback(), which would replace it with the heard position. The sector is not
    // checked here, so callers must pass one on the disc.
    m_position = sector;
    return MciError::None;
}

MciError CdDevice::setDoor(bool open, std::string& detail)
{
    // The worker reads from the drive, so it is stopped before the door moves; playback ends even
    // if the drive then refuses.
    endPlayback();
    if (!m_drive->setDoor(open))
        return MciError::DoorNotSupported;
    // Forgetting the contents makes the next refresh read whatever disc is in by then.
    m_toc.reset();
    m_stoppedShort.clear();
    m_namedTrack = 0;
    m_unreadable = false;
    m_position = 0;
    if (!open && !m_drive->mediaPresent()) {
        detail = m_drive->whyNoDisc();
        if (!detail.empty())
            return MciError::ImageUnreadable;
    }
    return MciError::None;
}
