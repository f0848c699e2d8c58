#include "platform/media/images/CueImage.h"

#include "EncodedText.h"
#include "NumberedName.h"
#include "TemporaryFolder.h"
#include "platform/media/images/DiscImage.h"
#include "platform/media/images/ImageDrive.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A data file: a tiny WAV, or a raw file of sectors of a given size.
struct DataFile
{
    std::string name;
    int sectors;
    int sectorBytes = 0; // 0 for a WAV file of 2352-byte sectors
};

std::uint8_t patternByte(std::size_t at)
{
    return static_cast<std::uint8_t>((at * 13 + (at >> 9)) & 0xff);
}

void writeFile(const TemporaryFolder& dir, const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = dir.path(name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void writeData(const TemporaryFolder& dir, const DataFile& file)
{
    const std::size_t bytes =
        static_cast<std::size_t>(file.sectors) * (file.sectorBytes ? file.sectorBytes : 2352);
    std::string data;
    if (!file.sectorBytes) {
        const auto u32 = [&data](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                data += static_cast<char>((v >> (8 * i)) & 0xff);
        };
        const auto u16 = [&data](std::uint16_t v) {
            data += static_cast<char>(v & 0xff);
            data += static_cast<char>(v >> 8);
        };
        data += "RIFF";
        u32(static_cast<std::uint32_t>(36 + bytes));
        data += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(2);
        u32(44100);
        u32(44100 * 4);
        u16(4);
        u16(16);
        data += "data";
        u32(static_cast<std::uint32_t>(bytes));
    }
    for (std::size_t at = 0; at < bytes; ++at)
        data += static_cast<char>(patternByte(at));
    writeFile(dir, file.name, data);
}

struct Laid
{
    bool opened = false;
    std::string error;
    DiscLayout layout;
    std::string stderrText;
};

Laid readSheet(const std::string& sheet)
{
    Laid laid;
    testing::internal::CaptureStderr();
    laid.opened = readCueImage(sheet, laid.layout, laid.error);
    laid.stderrText = testing::internal::GetCapturedStderr();
    return laid;
}

std::vector<int> startsOf(const DiscLayout& layout)
{
    std::vector<int> starts;
    for (const DiscLayout::Track& track : layout.tracks)
        starts.push_back(track.start);
    return starts;
}

struct ShapeCase
{
    const char* name;
    std::string sheet;
    std::vector<DataFile> files;
    std::vector<int> starts; // expected; empty when the sheet is refused
    int leadOut = 0;
    const char* inError = "";
    std::function<void(const DiscLayout&, const std::string& printed)> check = nullptr;
};

const DataFile A{"a.wav", 300};
const DataFile B{"b.wav", 300};

// Each shape a ripper writes, in a few lines and a tiny data file.
TEST(CueImage, SheetShapesAsRippersWriteThem)
{
    const std::string oneFile = "FILE \"a.wav\" WAVE\n";
    const std::vector<ShapeCase> cases{
        {"no line break after the last line",
         oneFile + "TRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:02:00",
         {A},
         {0, 150},
         300},
        {"keywords in lower case; the last second and frame of a time",
         "file \"a.wav\" wave\n  track 01 audio\n    index 01 00:00:00\n  track 02 audio\n"
         "    index 01 00:01:74\n",
         {A},
         {0, 149},
         300},
        {"CR LF line ends",
         "FILE \"a.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n"
         "    INDEX 01 00:02:00\r\n",
         {A},
         {0, 150},
         300},
        {"CR line ends",
         "FILE \"a.wav\" WAVE\r  TRACK 01 AUDIO\r    INDEX 01 00:00:00\r  TRACK 02 AUDIO\r"
         "    INDEX 01 00:02:00\r",
         {A},
         {0, 150},
         300},
        {"REM lines and keywords of other programs",
         "REM GENRE Rock\nREM DATE 1999\nDISCID 12345678\nREM COMMENT \"ExactAudioCopy\"\n" +
             oneFile +
             "  TRACK 01 AUDIO\n    REM CUE_TRACK_GAIN -3.1\n    FOO bar\n"
             "    INDEX 01 00:00:00\n",
         {A},
         {0},
         300},
        {"track numbers that start at 2",
         oneFile + "TRACK 02 AUDIO\nINDEX 01 00:00:00\nTRACK 03 AUDIO\nINDEX 01 00:02:00\n",
         {A},
         {0, 150},
         300,
         "",
         [](const DiscLayout& d, const std::string&) {
             EXPECT_EQ(d.tracks[0].number, 2);
             EXPECT_EQ(d.tracks[1].number, 3);
         }},
        {"track numbers 1, 2, 9, 10 over two files",
         oneFile + "TRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:02:00\n"
                   "FILE \"b.wav\" WAVE\nTRACK 09 AUDIO\nINDEX 01 00:00:00\nTRACK 10 AUDIO\n"
                   "INDEX 01 00:01:00\n",
         {A, B},
         {0, 150, 300, 375},
         600},
        {"an enhanced CD's data track written MODEx/2xxx",
         oneFile + "TRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"d.bin\" BINARY\n"
                   "TRACK 02 MODEx/2xxx\nINDEX 01 00:00:00\n",
         {A, {"d.bin", 100, 2352}},
         {0, 300},
         400,
         "",
         [](const DiscLayout& d, const std::string&) {
             EXPECT_TRUE(d.tracks[0].audio);
             EXPECT_FALSE(d.tracks[1].audio);
         }},
        {"a CD+G track",
         "FILE \"g.bin\" BINARY\nTRACK 01 CDG\nINDEX 01 00:00:00\n",
         {{"g.bin", 75, 2448}},
         {0},
         75,
         "",
         [](const DiscLayout& d, const std::string&) { EXPECT_FALSE(d.tracks[0].audio); }},
        {"a MODE1/2048 data track before the audio in one bin",
         "FILE \"m.bin\" BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
         "INDEX 00 00:01:25\nINDEX 01 00:03:25\n",
         {{"m.bin", 1, 100 * 2048 + 300 * 2352}}, // 100 data sectors, then 300 audio sectors
         {0, 250},
         400},
        {"INDEX 00, 01 and 02",
         oneFile + "TRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 00 00:01:00\n"
                   "INDEX 01 00:02:00\nINDEX 02 00:03:00\n",
         {A},
         {0, 150},
         300,
         "",
         [](const DiscLayout& d, const std::string&) {
             EXPECT_EQ(d.tracks[0].pregapStart, -1);
             EXPECT_EQ(d.tracks[1].pregapStart, 75);
             EXPECT_EQ(d.tracks[1].indexes, std::vector<int>{225});
         }},
        {"PREGAP and POSTGAP",
         oneFile + "TRACK 01 AUDIO\nINDEX 01 00:00:00\nPOSTGAP 00:01:00\nTRACK 02 AUDIO\n"
                   "PREGAP 00:02:00\nINDEX 01 00:02:00\n",
         {A},
         {0, 375},
         525,
         "",
         [](const DiscLayout& d, const std::string&) {
             // Track 1's sound, its POSTGAP, track 2's PREGAP, and the rest.
             ASSERT_EQ(d.pieces.size(), 4u);
             EXPECT_EQ(d.pieces[1].file, -1);
             EXPECT_EQ(d.pieces[1].sectors, 75);
             EXPECT_EQ(d.pieces[2].file, -1);
             EXPECT_EQ(d.pieces[2].sectors, 150);
             EXPECT_EQ(d.tracks[1].pregapStart, 225);
             EXPECT_EQ(d.pieces[3].fileFrame, 150 * 588);
         }},
        {"one file a track with the gaps at the end of the file before",
         oneFile + "TRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 00 00:03:00\n"
                   "FILE \"b.wav\" WAVE\nINDEX 01 00:00:00\n",
         {A, B},
         {0, 300},
         600,
         "",
         [](const DiscLayout& d, const std::string&) { EXPECT_EQ(d.tracks[1].pregapStart, 225); }},
        {"a FILE in a Windows folder, written with \\",
         "FILE \"Album\\01 Song.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         {{"Album/01 Song.wav", 75}},
         {0},
         75},
        {"each part of a FILE's path in other letter case",
         "FILE \"ALBUM\\01 song.WAV\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         {{"Album/01 Song.wav", 75}},
         {0},
         75},
        {"a FILE named by a path on another machine, found beside the sheet",
         "FILE \"C:\\Rips\\Album\\a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         {A},
         {0},
         300},
        {"a FILE named without quotes, with blanks in the name",
         "FILE 01 My Song.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         {{"01 My Song.wav", 75}},
         {0},
         75},
        {"a FILE named in other letter case past ASCII",
         "FILE \"MOTÖRHEAD – ÅSA.WAV\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         {{"Motörhead – Åsa.wav", 75}},
         {0},
         75},
        {"a FILE named in the sheet's code page",
         "TITLE \"Ace of Spades \x96 Live\"\nFILE \"Mot\xf6rhead.wav\" WAVE\nTRACK 01 AUDIO\n"
         "INDEX 01 00:00:00\n",
         {{"Motörhead.wav", 75}},
         {0},
         75,
         "",
         [](const DiscLayout& d, const std::string&) {
             EXPECT_EQ(d.disc.title, "Ace of Spades – Live");
         }},
        {"no FILE line: the bin named like the sheet",
         "TRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         {{"album.bin", 75, 2352}},
         {0},
         75},
        {"a missing CDTEXTFILE keeps the sheet's names",
         "CDTEXTFILE \"gone.cdt\"\nTITLE \"Own\"\n" + oneFile +
             "TRACK 01 AUDIO\n"
             "INDEX 01 00:00:00\n",
         {A},
         {0},
         300,
         "",
         [](const DiscLayout& d, const std::string& printed) {
             EXPECT_EQ(d.disc.title, "Own");
             EXPECT_NE(printed.find("gone.cdt cannot be found"), std::string::npos) << printed;
         }},
        {"a time's frames part past 74",
         oneFile + "TRACK 01 AUDIO\nINDEX 01 00:00:75\n",
         {A},
         {},
         0,
         "line 3: INDEX 01 00:00:75: the frames part must be 0 to 74"},
        {"a time's seconds part past 59",
         oneFile + "TRACK 01 AUDIO\nINDEX 01 00:60:00\n",
         {A},
         {},
         0,
         "line 3: INDEX 01 00:60:00: the seconds part must be 0 to 59"},
        {"a time that is no time",
         oneFile + "TRACK 01 AUDIO\n  INDEX 01 1:2\n",
         {A},
         {},
         0,
         "line 3: INDEX 01 1:2: the time must be written minutes:seconds:frames"},
        {"a track without INDEX 01",
         oneFile + "TRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 00 00:01:00\n",
         {A},
         {},
         0,
         "line 4: track 2 has no INDEX 01"},
        {"INDEX numbers going down",
         oneFile + "TRACK 01 AUDIO\nINDEX 01 00:01:00\nINDEX 00 00:00:00\n",
         {A},
         {},
         0,
         "line 4: INDEX 00 00:00:00: it comes after INDEX 01 of the same track"},
        {"an INDEX before any TRACK",
         oneFile + "INDEX 01 00:00:00\nTRACK 01 AUDIO\n",
         {A},
         {},
         0,
         "line 2: INDEX 01 00:00:00: it comes before the first TRACK line"},
        {"track number 0",
         oneFile + "TRACK 00 AUDIO\nINDEX 01 00:00:00\n",
         {A},
         {},
         0,
         "line 2: TRACK 00 AUDIO: the track number must be 1 to 99"},
        {"a FILE without a type",
         "FILE \"a.wav\"\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         {A},
         {},
         0,
         "line 1: FILE \"a.wav\": the data file a.wav is given no type"},
        {"no tracks", oneFile, {A}, {}, 0, "it lists no tracks"},
        {"two tracks starting on one sector",
         oneFile + "TRACK 01 AUDIO\nINDEX 01 00:00:10\nTRACK 02 AUDIO\nINDEX 01 00:00:10\n",
         {A},
         {},
         0,
         "line 5: track 2 starts where track 1 does"},
        {"a missing data file",
         "FILE \"gone.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         {A},
         {},
         0,
         "line 1: its data file gone.wav cannot be found"},
        {"an INDEX past the end of its file",
         oneFile + "TRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:04:00\n",
         {A},
         {},
         0,
         "line 5: track 2 starts at 00:04:00, after the end of its data file a.wav"},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolder dir("qb-cue");
        for (const DataFile& file : c.files)
            writeData(dir, file);
        writeFile(dir, "album.cue", c.sheet);
        const Laid laid = readSheet(dir.path("album.cue"));
        if (c.starts.empty()) {
            EXPECT_FALSE(laid.opened);
            EXPECT_NE(laid.error.find(c.inError), std::string::npos) << laid.error;
            EXPECT_EQ(laid.stderrText, "") << "a refused sheet prints nothing";
            continue;
        }
        ASSERT_TRUE(laid.opened) << laid.error;
        EXPECT_EQ(startsOf(laid.layout), c.starts);
        EXPECT_EQ(laid.layout.length(), c.leadOut);
        if (c.check)
            c.check(laid.layout, laid.stderrText);
        else
            EXPECT_EQ(laid.stderrText, "");
    }
}

std::string sheetOfTracks(int count)
{
    std::string sheet = "FILE \"a.wav\" WAVE\n";
    for (int t = 1; t <= count; ++t) {
        char line[64];
        std::snprintf(line, sizeof line, "TRACK %02d AUDIO\nINDEX 01 00:%02d:%02d\n", t % 100,
                      t / 75, t % 75);
        sheet += line;
    }
    return sheet;
}

TEST(CueImage, ADiscHoldsAtMost99Tracks)
{
    const TemporaryFolder dir("qb-cue");
    writeData(dir, A);
    writeFile(dir, "99.cue", sheetOfTracks(99));
    writeFile(dir, "100.cue", sheetOfTracks(100));

    const Laid most = readSheet(dir.path("99.cue"));
    ASSERT_TRUE(most.opened) << most.error;
    EXPECT_EQ(most.layout.tracks.size(), 99u);
    const Laid tooMany = readSheet(dir.path("100.cue"));
    EXPECT_FALSE(tooMany.opened);
    EXPECT_NE(tooMany.error.find("line 200: TRACK 00 AUDIO: the sheet has more than 99 tracks"),
              std::string::npos)
        << tooMany.error;
}

// Raw files whose lengths add up past what a disc holds, and past INT_MAX
// frames, are refused with the reason rather than laid out wrong. The files
// are sparse, so they take no room.
TEST(CueImage, DiscLengthIsBoundedWithoutOverflow)
{
    constexpr std::uintmax_t Minute = 60 * 75 * 2352;
    struct Case
    {
        const char* name;
        std::vector<std::uintmax_t> bytes;
        bool opens;
    };
    const std::vector<Case> cases{
        {"two files of 50 minutes", {50 * Minute, 50 * Minute}, true},
        {"two files of 50 minutes and a sector", {50 * Minute, 50 * Minute + 2352}, false},
        {"a file of 8 GiB, more frames than INT_MAX", {std::uintmax_t{8} << 30}, false},
        {"files adding up past INT_MAX frames",
         {std::uintmax_t{5} << 30, std::uintmax_t{5} << 30},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolder dir("qb-cue");
        std::string sheet;
        for (std::size_t f = 0; f < c.bytes.size(); ++f) {
            const std::string name = numberedName("f", static_cast<int>(f)) + ".bin";
            writeFile(dir, name, "");
            std::filesystem::resize_file(dir.path(name), c.bytes[f]);
            sheet += "FILE \"" + name + "\" BINARY\nTRACK 0" + std::to_string(f + 1) +
                     " AUDIO\nINDEX 01 00:00:00\n";
        }
        writeFile(dir, "album.cue", sheet);
        const Laid laid = readSheet(dir.path("album.cue"));
        EXPECT_EQ(laid.opened, c.opens) << laid.error;
        if (c.opens) {
            EXPECT_EQ(laid.layout.length(), 100 * 60 * 75);
            EXPECT_EQ(laid.layout.toc().tracks.back().length, 50 * 60 * 75);
        } else {
            EXPECT_NE(laid.error.find("makes a disc longer than 100 minutes"), std::string::npos)
                << laid.error;
        }
    }
}

// One sheet as each code page writes it: the same names, and the data file
// (named in UTF-8 on disk) found through its name in the sheet.
TEST(CueImage, NamesAndFileNamesInEveryCodePage)
{
    struct Case
    {
        const char* codePage; // iconv's name; empty for UTF-8 as it is
        std::string bom;
        const char* performer;
        const char* title;
        const char* track;
        const char* file;
    };
    const std::vector<Case> cases{
        {"", "", "Кино ’ 東京", "Группа – крови", "红豆", "Песня.wav"},
        {"", "\xEF\xBB\xBF", "Кино ’ 東京", "Группа – крови", "红豆", "Песня.wav"},
        {"UTF-16LE", "\xFF\xFE", "Кино ’ 東京", "Группа – крови", "红豆", "Песня.wav"},
        {"CP1251", "", "Кино", "Группа крови", "Закрыть за мной дверь", "Песня.wav"},
        {"CP1252", "", "Motörhead", "It’s – Ace of Spades", "Don’t – stop", "Motörhead.wav"},
        {"SHIFT_JIS", "", "松任谷由実", "ひこうき雲", "ベルベット・イースター", "雨の街を.wav"},
        {"GBK", "", "王菲", "只爱陌生人", "红豆", "人间.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.codePage) + " " + std::to_string(c.bom.size()));
        const TemporaryFolder dir("qb-cue");
        writeData(dir, {c.file, 75});
        const std::string sheet = std::string("PERFORMER \"") + c.performer + "\"\nTITLE \"" +
                                  c.title + "\"\nFILE \"" + c.file +
                                  "\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"" + c.track +
                                  "\"\n    INDEX 01 00:00:00\n";
        writeFile(dir, "album.cue", c.bom + (*c.codePage ? encodedText(sheet, c.codePage) : sheet));
        const Laid laid = readSheet(dir.path("album.cue"));
        ASSERT_TRUE(laid.opened) << laid.error;
        EXPECT_EQ(laid.layout.disc.performer, c.performer);
        EXPECT_EQ(laid.layout.disc.title, c.title);
        EXPECT_EQ(laid.layout.tracks[0].names.title, c.track);
        EXPECT_EQ(std::filesystem::path(laid.layout.files[0].path).filename(), c.file);
    }
}

// Sectors stored short in a raw file (a MODE1/2048 data track) come from
// their own place, padded to whole sectors, and the audio after them from
// its place in the same bin.
TEST(CueImage, SectorsOfEachSizeAreReadFromTheirPlaceInTheFile)
{
    const TemporaryFolder dir("qb-cue");
    writeData(dir, {"m.bin", 1, 10 * 2048 + 20 * 2352});
    writeFile(dir, "m.cue",
              "FILE \"m.bin\" BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
              "INDEX 01 00:00:10\n");
    std::string error;
    const auto drive = ImageDrive::open(dir.path("m.cue"), &readCueImage, error);
    ASSERT_TRUE(drive) << error;
    std::vector<std::uint8_t> sectors(2 * 2352);
    ASSERT_TRUE(drive->readAudio(9, 2, sectors.data()));
    for (std::size_t b = 0; b < 2048; ++b)
        ASSERT_EQ(sectors[b], patternByte(9 * 2048 + b)) << b;
    for (std::size_t b = 2048; b < 2352; ++b)
        ASSERT_EQ(sectors[b], 0) << b;
    for (std::size_t b = 0; b < 2352; ++b)
        ASSERT_EQ(sectors[2352 + b], patternByte(10 * 2048 + b)) << b;
    EXPECT_FALSE(drive->readAudio(29, 2, sectors.data())) << "past the lead-out";
}

// What the user reads names the image, the line and what is wrong.
TEST(CueImage, ARefusalNamesTheSheetAndTheLine)
{
    const TemporaryFolder dir("qb-cue");
    writeData(dir, A);
    writeFile(dir, "album.cue",
              "REM a comment\nFILE \"a.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 03:00:75\n");
    std::string error;
    EXPECT_FALSE(openDiscImage(dir.path("album.cue"), error));
    EXPECT_EQ(error, "the disc image " + dir.path("album.cue") +
                         " cannot be used: line 4: INDEX 01 03:00:75: the frames part must be 0 "
                         "to 74");
}

} // namespace
