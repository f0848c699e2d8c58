#pragma once

#include "DiscImageFixture.h"
#include "platform/media/device/CdDrive.h"

#include <algorithm>
#include <mutex>
#include <set>

// A drive holding a disc made of the given tracks, laid out one after the
// other from sector 0, whose sectors hold DiscImageFixture::pattern. Tests
// take the disc out, open the door (by command or by hand), name the disc,
// make sectors unreadable or make the drive's door immovable.
class FakeCdDrive : public CdDrive
{
public:
    static constexpr int SectorsPerSecond = 75;

    // An audio disc of the given track lengths.
    static std::vector<DiscImageFixture::Track> audioTracks(const std::vector<int>& seconds)
    {
        std::vector<DiscImageFixture::Track> tracks;
        for (int s : seconds)
            tracks.push_back({s * SectorsPerSecond, true});
        return tracks;
    }

    explicit FakeCdDrive(std::vector<DiscImageFixture::Track> tracks)
    {
        int start = 0;
        for (const auto& t : tracks) {
            m_toc.tracks.push_back({start, t.sectors, t.audio, {}});
            start += t.sectors;
        }
        m_toc.leadOut = start;
    }

    bool mediaPresent() override
    {
        std::lock_guard lock(m_mutex);
        return m_present && !m_door;
    }
    bool doorOpen() override
    {
        std::lock_guard lock(m_mutex);
        return m_door;
    }
    bool readToc(CdToc& toc) override
    {
        std::lock_guard lock(m_mutex);
        if (!m_present || m_door || m_tocSpoilt)
            return false;
        toc = m_toc;
        return true;
    }
    bool readAudio(int start, int count, std::uint8_t* buffer) override
    {
        std::lock_guard lock(m_mutex);
        if (!m_present || m_door || start < 0 || start + count > m_toc.leadOut)
            return false;
        m_readFailure.clear();
        for (int s = start; s < start + count; ++s) {
            if (m_audioEnd >= 0 && s >= m_audioEnd) {
                m_readFailure = m_audioEndReason;
                return false;
            }
            if (m_bad.count(s))
                return false;
        }
        for (int s = 0; s < count; ++s)
            for (std::size_t b = 0; b < SectorBytes; ++b)
                buffer[s * SectorBytes + b] =
                    DiscImageFixture::pattern(start + s, static_cast<int>(b));
        return true;
    }
    bool setDoor(bool open) override
    {
        std::lock_guard lock(m_mutex);
        if (m_doorStuck)
            return false;
        m_door = open;
        return true;
    }

    std::string lastingReadFailure() override
    {
        std::lock_guard lock(m_mutex);
        return m_readFailure;
    }

    // Sectors from sector on cannot be read, for good, for reason (as when
    // an image's data file turns out shorter than it claims).
    void endAudioAt(int sector, std::string reason)
    {
        std::lock_guard lock(m_mutex);
        m_audioEnd = sector;
        m_audioEndReason = std::move(reason);
    }
    void takeOut()
    {
        std::lock_guard lock(m_mutex);
        m_present = false;
    }
    void makeUnreadable(int sector)
    {
        std::lock_guard lock(m_mutex);
        m_bad.insert(sector);
    }
    // The disc stays in, but its table of contents cannot be read.
    void spoilToc()
    {
        std::lock_guard lock(m_mutex);
        m_tocSpoilt = true;
    }
    void jamDoor()
    {
        std::lock_guard lock(m_mutex);
        m_doorStuck = true;
    }
    // Names the disc and its first tracks; the device reads them with the
    // table of contents.
    void name(CdText disc, std::vector<CdText> tracks)
    {
        std::lock_guard lock(m_mutex);
        m_toc.disc = std::move(disc);
        for (std::size_t i = 0; i < tracks.size() && i < m_toc.tracks.size(); ++i)
            m_toc.tracks[i].text = std::move(tracks[i]);
    }

private:
    std::mutex m_mutex;
    CdToc m_toc;
    bool m_present = true;
    bool m_door = false;
    bool m_doorStuck = false;
    bool m_tocSpoilt = false;
    std::set<int> m_bad;
    int m_audioEnd = -1;
    std::string m_audioEndReason;
    std::string m_readFailure;
};
