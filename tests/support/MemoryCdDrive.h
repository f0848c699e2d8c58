#pragma once

#include "platform/media/CdDrive.h"

#include <atomic>
#include <cstring>
#include <vector>

// A CD drive holding an audio disc of the given track lengths, laid out one
// track after the other from sector 0. Its sectors hold silence. The door
// opens and closes on command or, through `open`, by hand.
class MemoryCdDrive : public CdDrive
{
public:
    static constexpr int SectorsPerSecond = 75;

    explicit MemoryCdDrive(std::vector<int> trackSeconds) : m_trackSeconds(std::move(trackSeconds))
    {
    }

    std::atomic<bool> open{false};
    // Names the disc carries; set before the disc is first read.
    CdText discNames;
    std::vector<CdText> trackNames;

    bool mediaPresent() override { return !open; }
    bool doorOpen() override { return open; }
    bool readToc(CdToc& toc) override
    {
        if (open)
            return false;
        toc = CdToc{};
        int start = 0;
        for (int seconds : m_trackSeconds) {
            toc.tracks.push_back(
                {start, seconds * SectorsPerSecond, true,
                 trackNames.size() > toc.tracks.size() ? trackNames[toc.tracks.size()] : CdText{}});
            start += seconds * SectorsPerSecond;
        }
        toc.disc = discNames;
        toc.leadOut = start;
        return true;
    }
    bool readAudio(int, int count, std::uint8_t* buffer) override
    {
        std::memset(buffer, 0, static_cast<std::size_t>(count) * SectorBytes);
        return true;
    }
    bool setDoor(bool opened) override
    {
        open = opened;
        return true;
    }

private:
    const std::vector<int> m_trackSeconds;
};
