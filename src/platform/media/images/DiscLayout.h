#pragma once

#include "platform/media/device/CdDrive.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ImageAudioFile;

// A disc as any kind of image describes it, in the one shape the image drive
// plays: where each of its sectors comes from (runs of data files and of
// silence, one after the other from sector 0), where its tracks start, and
// its names. Every image reader (cue sheet, cdrdao table, Nero image) parses
// its file once into this, opening the data files as it goes, and grows it
// only through addFile, append and addTrack, which keep it within what a
// disc can hold so that no later sum overflows.
struct DiscLayout
{
    // A disc holds at most 99 tracks, and about 100 minutes (an 80-minute
    // disc overburnt well past what any writer reaches).
    static constexpr int MostTracks = 99;
    static constexpr int MostSectors = 100 * 60 * 75;

    // How a data file's bytes become 16-bit stereo sample frames.
    enum class FileType
    {
        Binary,   // raw little-endian samples, 2352 bytes a sector
        Motorola, // the same, big-endian
        Decoded   // an audio file (WAVE, FLAC, ...) decoded by its codec
    };

    struct File
    {
        std::string path; // where it was found on this machine
        FileType type = FileType::Binary;
        std::shared_ptr<ImageAudioFile> audio; // opened by addFile
    };

    // A run of the disc's sectors, taken from one data file or silent.
    struct Piece
    {
        int discStart = 0;
        int sectors = 0;
        int file = -1;              // index into files; -1 for silence
        std::int64_t fileFrame = 0; // where the run begins in its file, in 4-byte frames
        // Frames each sector takes in the file: a whole 2352-byte sector, or
        // less for a data track stored without its sync, header and error
        // correction (2048, 2336, ... bytes), which reads padded with zeros.
        int sectorFrames = CdDrive::SectorFrames;
    };

    // Names in UTF-8, without control characters; empty when unknown.
    struct Names
    {
        std::string title;
        std::string performer;
        std::string songwriter;
        std::string composer;
        std::string arranger;
        std::string message;
    };

    struct Track
    {
        // The number the image gives it. The disc numbers its tracks 1, 2, 3
        // ... in order whatever the image wrote, and so does the command
        // language; this one is for messages about the image.
        int number = 0;
        bool audio = true;
        int start = 0;            // disc sector of INDEX 01, where playing the track begins
        int pregapStart = -1;     // disc sector of INDEX 00 (the gap before start), -1 for none
        std::vector<int> indexes; // disc sectors of INDEX 02, 03, ... in order
        std::string isrc;         // the recording's ISRC, empty when none
        bool copyPermitted = false;
        bool preEmphasis = false;
        bool fourChannel = false;
        bool serialCopy = false; // SCMS
        Names names;
    };

    std::vector<File> files;
    std::vector<Piece> pieces; // in disc order, without holes, from sector 0
    std::vector<Track> tracks; // in disc order, starts ascending
    std::string catalog;       // the disc's media catalogue number (UPC/EAN), empty when none
    Names disc;

    // Sectors laid out so far: where the next piece goes, and at the end the
    // lead-out.
    int length() const
    {
        return pieces.empty() ? 0 : pieces.back().discStart + pieces.back().sectors;
    }

    // Opens path as type and adds it to files. Returns its index, or -1 with
    // what is wrong, a short clause about "the file" ("is a named pipe, not a
    // plain file", "cannot be decoded: ..."), in error.
    int addFile(const std::string& path, FileType type, std::string& error);

    // Appends sectors from files[file], beginning at fileFrame, or silence
    // when file is -1. Nothing is added for sectors <= 0. False, with what is
    // wrong in error, when the disc would grow past MostSectors.
    bool append(int file, std::int64_t fileFrame, std::int64_t sectors, std::string& error,
                int sectorFrames = CdDrive::SectorFrames);

    // Adds the next track. False, with what is wrong in error, for a track
    // past MostTracks or one that does not start after the track before it.
    bool addTrack(Track track, std::string& error);

    // Whether the laid-out disc can be played: it has tracks, and each starts
    // inside the disc. False with what is wrong in error.
    bool check(std::string& error) const;

    // The table of contents a disc burnt from the image would have; each
    // track runs to the next one's start, the last to the lead-out.
    CdToc toc() const;
};
