#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The names a disc or track carries (CD-Text, or a cue sheet's TITLE and
// PERFORMER), in UTF-8; empty when unknown.
struct CdText
{
    std::string title;
    std::string performer;
};

// One track of a disc. Addresses are logical sector numbers counted from the
// start of track 1's program area, 75 sectors to the second.
struct CdTrack
{
    int start = 0;
    int length = 0;
    bool audio = true;
    CdText text;
};

struct CdToc
{
    std::vector<CdTrack> tracks; // tracks[0] is track 1
    int leadOut = 0;             // the first sector after the last track
    CdText disc;
};

// A CD drive as the media service needs it: the disc's table of contents,
// the door, and raw audio sectors. readAudio is called from the playback
// thread while the other calls come from the caller's thread, so
// implementations serialise access to the device themselves.
class CdDrive
{
public:
    static constexpr std::size_t SectorBytes = 2352;
    // Frames of 16-bit stereo in a sector.
    static constexpr int SectorFrames = static_cast<int>(SectorBytes / 4);

    virtual ~CdDrive() = default;

    // Whether a readable disc is in the drive right now.
    virtual bool mediaPresent() = 0;
    // Whether the door stands open, as far as the drive can tell.
    virtual bool doorOpen() = 0;
    // Reads the table of contents of the disc in the drive; false if none.
    virtual bool readToc(CdToc& toc) = 0;
    // Reads count sectors from start into buffer (count * SectorBytes bytes).
    virtual bool readAudio(int start, int count, std::uint8_t* buffer) = 0;
    // Opens or closes the door; false when the drive cannot.
    virtual bool setDoor(bool open) = 0;

    // Why the last readAudio failed, when that failure lasts: the disc's
    // audio ends there (an image whose data file turns out shorter than it
    // claims), so playing on would only give silence. Empty when the
    // failure may pass, such as a scratch the drive could not read this
    // time.
    virtual std::string lastingReadFailure() { return {}; }
    // Why there is no disc to read though the door is closed (an image that
    // can no longer be read, say), a whole clause; empty when it is not
    // known or there is a disc.
    virtual std::string whyNoDisc() { return {}; }
};
