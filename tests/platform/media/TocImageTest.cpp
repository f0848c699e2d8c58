/*
 * Checks how cdrdao .toc sheets become a disc layout and what is then read from the disc. The
 * fixture writes data files whose sectors carry their own number; a sheet is written beside them,
 * read with readTocImage, and opened again with openDiscImage so that sectors can be read back.
 * sourceOf turns such a sector into the number of the file sector it came from, which proves
 * offsets, silence and byte order together. Both tests write their sheet to the same name,
 * disc.toc.
 */
#include "platform/media/images/TocImage.h"

#include "TemporaryFolder.h"
#include "platform/media/images/DiscImage.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Every 4-byte frame of sector s of a data file holds s and a mark, so that
// a sector read from the disc tells which file sector it came from, and
// silence (all zeros) tells itself apart.
std::string sectorsOf(int count, int sectorBytes = 2352)
{
    // The number is stored low byte first: sector 299 (0x012B) is a run of 2B 01 'Z' '!'. The mark
    // keeps sector 0 from being all zeros and so from looking like silence. sectorBytes must be a
    // multiple of 4, or the sectors would grow past their size.
    std::string data;
    for (int s = 0; s < count; ++s)
        for (int b = 0; b < sectorBytes; b += 4)
            data += {static_cast<char>(s & 0xFF), static_cast<char>(s >> 8), 'Z', '!'};
    return data;
}

// The samples with their bytes swapped: big-endian, as cdrdao keeps raw audio.
std::string bigEndian(std::string samples)
{
    // Swaps within each 16-bit sample, so the left and right channels keep their places; an odd
    // last byte would stay as it is.
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2)
        std::swap(samples[i], samples[i + 1]);
    return samples;
}

// Puts the 44-byte header of a plain PCM WAVE file before the samples: two channels of 16 bits at
// 44100 Hz, 4 bytes to a frame. The samples must be little-endian already, as sectorsOf makes
// them.
std::string wave(const std::string& samples)
{
    // WAVE sizes and rates are little-endian whatever the machine; each cast keeps the lowest 8
    // bits of the shifted value.
    const auto le32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    // The explicit length of 4 is needed because these literals hold zero bytes, at the first of
    // which a plain C string would end.
    const std::string format = std::string("\x01\x00\x02\x00", 4) + le32(44100) + le32(44100 * 4) +
                               std::string("\x04\x00\x10\x00", 4);
    // The RIFF size leaves out its own 8 bytes: 44 - 8 = 36 plus the samples.
    return "RIFF" + le32(static_cast<std::uint32_t>(36 + samples.size())) + "WAVEfmt " + le32(16) +
           format + "data" + le32(static_cast<std::uint32_t>(samples.size())) + samples;
}

// The file sector a disc sector holds, or -1 for silence.
int sourceOf(const std::uint8_t* sector)
{
    // The whole sector must be zero to count as silence; otherwise its first 4-byte frame decides.
    if (std::all_of(sector, sector + 2352, [](std::uint8_t b) { return b == 0; }))
        return -1;
    // With the bytes of each sample left swapped, '!' comes before 'Z', and data read from inside
    // a frame misses the mark too. No case expects -2, so either one fails the test.
    if (sector[2] != 'Z' || sector[3] != '!')
        return -2;
    return sector[0] | sector[1] << 8;
}

struct TrackFacts
{
    // The sector of the track's INDEX 01, counted from the start of the disc.
    int start;
    // Runs to the next track's INDEX 01, so it includes the next track's pregap.
    int length;
    bool audio = true;
};

struct TocCase
{
    const char* name;
    std::string toc;
    std::vector<TrackFacts> tracks;           // empty when the .toc is refused
    std::vector<std::pair<int, int>> sectors; // disc sector, the file sector it holds (-1 silence)
    const char* error = "";                   // the start of the refusal, after the path
};

// a.bin: 300 sectors of raw big-endian samples; a.wav: the same samples;
// d.iso: 10 data sectors of 2048 bytes.
class TocImage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 300 sectors last 4 seconds, the 00:04:00 quoted in a refusal below. The .bin is
        // big-endian and the .wav little-endian, yet both must read back as the same sector
        // numbers.
        write("a.bin", bigEndian(sectorsOf(300)));
        write("a.wav", wave(sectorsOf(300)));
        write("d.iso", sectorsOf(10, 2048));
        // 2352 + 400 bytes is one full sector and 100 frames of a second, so the disc has to count
        // two sectors.
        write("short.wav", wave(sectorsOf(2).substr(0, 2352 + 400)));
    }
    void write(const std::string& name, const std::string& bytes) const
    {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before anything reads it.
        std::ofstream(m_dir.path(name), std::ios::binary) << bytes;
    }
    std::string path(const std::string& name) const { return m_dir.path(name); }

private:
    TemporaryFolder m_dir{"qb-toc"};
};

// Runs each sheet of the table through both readers. A refused sheet is checked by its message
// alone; an accepted one by its tracks and then by chosen sectors, mostly those on either side of
// a boundary, where an error of one sector would show.
TEST_F(TocImage, FeaturesAsCdrdaoDefinesThemLayOutTheDisc)
{
    // Times are minutes:seconds:frames, 75 frames to a second, and a bare number counts samples:
    // 44100 / 588 = 75 sectors. A '#' offset counts bytes: 23520 / 2352 = 10 sectors. With PREGAP
    // 00:02:00 the 150 silent sectors go to the track before, 75 + 150 = 225. Each piece must be
    // whole sectors by itself: 1000 samples are 588 + 412 and are refused, although the 176 of the
    // next SILENCE would bring the sum to 1176, two sectors.
    const std::vector<TocCase> cases{
        {"FILE with start and length in MSF; a length-less FILE runs to the end",
         "CD_DA\nTRACK AUDIO\nFILE \"a.bin\" 0 00:01:00\nTRACK AUDIO\nFILE \"a.bin\" 00:01:00\n",
         {{0, 75}, {75, 225}},
         {{0, 0}, {74, 74}, {75, 75}, {299, 299}}},
        {"whipper's silent first pregap: SILENCE x and START x, later tracks unmoved",
         "CD_DA\nTRACK AUDIO\nSILENCE 00:00:32\nFILE \"a.bin\" 0 00:01:00\nSTART 00:00:32\n"
         "TRACK AUDIO\nFILE \"a.bin\" 00:01:00 00:01:00\n",
         {{32, 75}, {107, 75}},
         {{0, -1}, {31, -1}, {32, 0}, {106, 74}, {107, 75}, {181, 149}}},
        {"START with no time: INDEX 01 after the data before it",
         "TRACK AUDIO\nFILE \"a.bin\" 0 00:01:00\nTRACK AUDIO\nFILE \"a.bin\" 00:01:00 00:00:10\n"
         "START\nFILE \"a.bin\" 00:01:10 00:01:00\n",
         {{0, 85}, {85, 75}},
         {{75, 75}, {84, 84}, {85, 85}}},
        {"START after a FILE that runs to its end, with and without a time",
         "TRACK AUDIO\nFILE \"a.bin\" 00:03:00\nSTART 00:00:20\nTRACK AUDIO\n"
         "FILE \"a.bin\" 00:02:00\nSTART\nFILE \"a.bin\" 0 00:00:10\n",
         {{20, 205}, {225, 10}},
         {{20, 245}, {74, 299}, {75, 150}, {225, 0}}},
        {"a START after the end of a FILE that runs to its end",
         "TRACK AUDIO\nFILE \"a.bin\" 00:03:00\nSTART 00:01:00\n",
         {},
         {},
         "line 1: the track's START lies at or after its end"},
        {"PREGAP: silence before the track, counted in the track before",
         "TRACK AUDIO\nFILE \"a.bin\" 0 00:01:00\nTRACK AUDIO\nPREGAP 00:02:00\n"
         "FILE \"a.bin\" 00:01:00 00:01:00\n",
         {{0, 225}, {225, 75}},
         {{74, 74}, {75, -1}, {224, -1}, {225, 75}}},
        {"start and length in samples (588 to a sector), and a byte offset",
         "TRACK AUDIO\nFILE \"a.bin\" 44100 88200\nTRACK AUDIO\nFILE \"a.bin\" #23520 0 5880\n",
         {{0, 150}, {150, 10}},
         {{0, 75}, {149, 224}, {150, 10}, {159, 19}}},
        {"SILENCE and ZERO inside a track",
         "TRACK AUDIO\nFILE \"a.bin\" 0 00:00:10\nSILENCE 00:00:05\nZERO AUDIO 00:00:05\n"
         "FILE \"a.bin\" 00:00:10 00:00:10\n",
         {{0, 30}},
         {{9, 9}, {10, -1}, {19, -1}, {20, 10}}},
        {"a WAVE file by its name, decoded",
         "TRACK AUDIO\nAUDIOFILE \"a.wav\" 00:01:00 00:00:30\nTRACK AUDIO\nFILE \"a.wav\" "
         "00:02:00\n",
         {{0, 30}, {30, 150}},
         {{0, 75}, {29, 104}, {30, 150}}},
        {"a data track of 2048-byte sectors from a DATAFILE, and a mixed disc",
         "CD_ROM\nTRACK MODE1\nDATAFILE \"d.iso\"\nTRACK AUDIO\nPREGAP 00:02:00\n"
         "FILE \"a.bin\" 0 00:00:10\n",
         {{0, 160, false}, {160, 10}},
         {{0, 0}, {9, 9}, {10, -1}, {160, 0}}},
        {"a DATAFILE with a length in bytes",
         "TRACK MODE1\nDATAFILE \"d.iso\" 8192\n",
         {{0, 4, false}},
         {{3, 3}}},
        {"comments, blank lines and CR LF line ends",
         "// made by hand\r\nCD_DA // audio\r\n\r\nTRACK AUDIO // one\r\nFILE \"a.bin\" 0 "
         "00:00:10 // ten sectors\r\n",
         {{0, 10}},
         {}},
        {"a WAVE file that ends inside a sector, padded with silence",
         "TRACK AUDIO\nFILE \"short.wav\" 0\n",
         {{0, 2}},
         {{0, 0}, {1, 1}}},
        {"a data file that is missing",
         "TRACK AUDIO\nSILENCE 1:0:0\nTRACK AUDIO\nFILE \"gone.bin\" 0\n",
         {},
         {},
         "line 4: its data file "},
        {"data past the end of its file",
         "CD_DA\nTRACK AUDIO\nFILE \"a.bin\" 00:03:30 00:01:00\n",
         {},
         {},
         "line 3: the data runs past the end of a.bin, which lasts 00:04:00"},
        {"a start after the end of its file",
         "TRACK AUDIO\nFILE \"a.bin\" 00:04:01\n",
         {},
         {},
         "line 2: the data starts at 00:04:01, after the end of a.bin"},
        {"a piece of a fraction of a sector",
         "TRACK AUDIO\nFILE \"a.bin\" 0 1000\nSILENCE 176\n",
         {},
         {},
         "line 2: the data lasts 00:00:01 and 412 samples, which is no whole number of sectors"},
        {"a START inside a sector",
         "TRACK AUDIO\nFILE \"a.bin\" 0 00:00:10\nSTART 100\n",
         {},
         {},
         "line 1: the track's START, 00:00:00 and 100 samples, does not fall on a whole sector"},
        {"a START at the track's end",
         "TRACK AUDIO\nFILE \"a.bin\" 0 00:00:10\nSTART\n",
         {},
         {},
         "line 1: the track's START lies at or after its end"},
        {"a byte offset inside a sample",
         "TRACK AUDIO\nFILE \"a.bin\" #2 0\n",
         {},
         {},
         "line 2: the byte offset #2 falls inside a sample"},
    };
    for (const TocCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path("disc.toc"), std::ios::binary) << c.toc;
        DiscLayout layout;
        std::string error;
        const bool read = readTocImage(path("disc.toc"), layout, error);
        // An empty track list marks a sheet that must be refused. The message has to begin with
        // the expected text; what follows it may vary, as the path of a missing file does.
        if (c.tracks.empty()) {
            EXPECT_FALSE(read);
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
            continue;
        }
        ASSERT_TRUE(read) << error;
        const CdToc toc = layout.toc();
        // Asserted before the loop, which indexes both lists by the same number.
        ASSERT_EQ(toc.tracks.size(), c.tracks.size());
        for (std::size_t t = 0; t < c.tracks.size(); ++t) {
            EXPECT_EQ(toc.tracks[t].start, c.tracks[t].start) << "track " << t + 1;
            EXPECT_EQ(toc.tracks[t].length, c.tracks[t].length) << "track " << t + 1;
            EXPECT_EQ(toc.tracks[t].audio, c.tracks[t].audio) << "track " << t + 1;
        }
        // Reads the sheet a second time, through the entry point for disc images in general, and
        // gives a drive whose sectors can be read.
        const auto drive = openDiscImage(path("disc.toc"), error);
        ASSERT_TRUE(drive) << error;
        std::vector<std::uint8_t> sector(CdDrive::SectorBytes);
        for (const auto& [at, from] : c.sectors) {
            ASSERT_TRUE(drive->readAudio(at, 1, sector.data())) << "sector " << at;
            EXPECT_EQ(sourceOf(sector.data()), from) << "sector " << at;
        }
    }
}

// A single track that uses the descriptive parts of the format, to show that each one arrives in
// the layout in its own field.
TEST_F(TocImage, NamesFlagsAndIndexesReachTheLayout)
{
    std::ofstream(path("disc.toc"), std::ios::binary) << R"(CD_DA
CATALOG "0602498647295"
CD_TEXT {
  LANGUAGE_MAP {
    0 : EN
  }
  LANGUAGE 0 {
    TITLE "Caf\351 \"Live\""
    PERFORMER "The Band"
    SIZE_INFO { 0, 1, 2, 0, 10, 8, 0, 0, 0, 0, 0, 0,
                0, 0, 0, 0, 0, 3, 22, 0, 0, 0, 0, 0,
                9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
  }
}
TRACK AUDIO
COPY
PRE_EMPHASIS
ISRC "USXX19800001"
CD_TEXT {
  LANGUAGE 0 {
    TITLE "One \\ Two"
    COMPOSER "Someone"
  }
}
SILENCE 00:00:10
FILE ")" + path("a.bin") + R"(" 0 00:01:00
START 00:00:10
INDEX 00:00:30
INDEX 00:00:50
)";
    DiscLayout layout;
    std::string error;
    ASSERT_TRUE(readTocImage(path("disc.toc"), layout, error)) << error;
    EXPECT_EQ(layout.catalog, "0602498647295");
    // \351 is octal for the Latin-1 é, a single byte in the sheet; the layout holds it as UTF-8,
    // two bytes.
    EXPECT_EQ(layout.disc.title, "Café \"Live\"");
    EXPECT_EQ(layout.disc.performer, "The Band");
    ASSERT_EQ(layout.tracks.size(), 1u);
    const DiscLayout::Track& track = layout.tracks[0];
    EXPECT_EQ(track.names.title, "One \\ Two");
    EXPECT_EQ(track.names.composer, "Someone");
    EXPECT_EQ(track.isrc, "USXX19800001");
    EXPECT_TRUE(track.copyPermitted && track.preEmphasis);
    // The 10 sectors of SILENCE before START are the pregap, from 0 up to the track's start at 10.
    EXPECT_EQ(track.pregapStart, 0);
    EXPECT_EQ(track.start, 10);
    // INDEX times count from START and not from the beginning of the track's data: 10 + 30 = 40
    // and 10 + 50 = 60.
    EXPECT_EQ(track.indexes, (std::vector<int>{40, 60}));
}

} // namespace
