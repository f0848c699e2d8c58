/*
 * Writes small disc images to disk with DiscImageFixture, opens them as cue images and compares
 * what the drive reports with what was written. Most tests go through openImage or readToc below,
 * so a refused image shows its error text in the test's output. The CD-Text test instead opens a
 * cdrdao file with libcdio and hands the handle to readCdText. The last test turns this round: its
 * images must be refused, each with a message that names the trouble.
 */
#include "platform/media/drives/LibcdioDrive.h"

#include "DiscImageFixture.h"
#include "platform/media/drives/CdioCdText.h"

#include <cdio/cdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Returns null when the image is refused, with the reason in error, so callers test the pointer
// first and print error when it is null.
std::unique_ptr<LibcdioDrive> openImage(const std::string& cue, std::string& error)
{
    return LibcdioDrive::open(cue, LibcdioDrive::Kind::CueImage, error);
}

// The table of contents of the cue image, as its drive reads it.
void readToc(const std::string& cue, CdToc& toc)
{
    std::string error;
    const auto drive = openImage(cue, error);
    // A fatal assertion leaves only the function it stands in, so callers wrap readToc in
    // ASSERT_NO_FATAL_FAILURE; without that they would go on with a toc that was not filled.
    ASSERT_TRUE(drive) << error;
    ASSERT_TRUE(drive->readToc(toc));
}

TEST(LibcdioDrive, TableOfContentsIsTheOneWritten)
{
    DiscImageFixture disc;
    CdToc toc;
    // Lengths are in sectors and false marks a data track. Starts count from 0 without the
    // two-second lead-in: 0, then 150, then 150 + 75 = 225, and the lead-out is 225 + 40 = 265.
    ASSERT_NO_FATAL_FAILURE(readToc(disc.write("disc", {{150}, {75, false}, {40}}), toc));
    ASSERT_EQ(toc.tracks.size(), 3u);
    EXPECT_EQ(toc.tracks[0].start, 0);
    EXPECT_EQ(toc.tracks[0].length, 150);
    EXPECT_TRUE(toc.tracks[0].audio);
    EXPECT_EQ(toc.tracks[1].start, 150);
    EXPECT_EQ(toc.tracks[1].length, 75);
    EXPECT_FALSE(toc.tracks[1].audio);
    EXPECT_EQ(toc.tracks[2].start, 225);
    EXPECT_EQ(toc.tracks[2].length, 40);
    EXPECT_EQ(toc.leadOut, 265);
}

TEST(LibcdioDrive, AudioReadBackEqualsTheSamplesWritten)
{
    DiscImageFixture disc;
    std::string error;
    auto drive = openImage(disc.write("disc", {{30}, {20}}), error);
    ASSERT_TRUE(drive) << error;

    // A read that spans the track boundary, and the disc's very last sector.
    for (const auto& [start, count] : {std::pair{25, 10}, std::pair{49, 1}}) {
        // With tracks of 30 and 20 sectors, the first read covers sectors 25 to 34 and crosses
        // into track 2 at 30; the second takes sector 49, the last of 50.
        std::vector<std::uint8_t> buffer(count * CdDrive::SectorBytes);
        ASSERT_TRUE(drive->readAudio(start, count, buffer.data()));
        // The expected byte depends on the sector's place on the disc, not in the buffer, so audio
        // read from the wrong place shows up as a mismatch.
        for (int s = 0; s < count; ++s)
            for (int b = 0; b < 2352; ++b)
                ASSERT_EQ(buffer[s * 2352 + b], DiscImageFixture::pattern(start + s, b))
                    << "sector " << start + s << " byte " << b;
    }
    std::vector<std::uint8_t> past(CdDrive::SectorBytes);
    // Sector 50 is the first one past the end. The read must fail rather than report success with
    // silence or old data.
    EXPECT_FALSE(drive->readAudio(50, 1, past.data()));
}

TEST(LibcdioDrive, DoorOpensToNoDiscAndClosesToTheImageAgain)
{
    DiscImageFixture disc;
    std::string error;
    const std::string cue = disc.write("disc", {{30}, {20}});
    auto drive = openImage(cue, error);
    ASSERT_TRUE(drive) << error;
    EXPECT_TRUE(drive->mediaPresent());
    EXPECT_FALSE(drive->doorOpen());

    // Opening the door is simulated for an image: from here the drive must act as if empty, and
    // reading the contents fails although the files are still there.
    ASSERT_TRUE(drive->setDoor(true));
    CdToc toc;
    EXPECT_FALSE(drive->mediaPresent());
    EXPECT_TRUE(drive->doorOpen());
    EXPECT_FALSE(drive->readToc(toc));

    // A disc changed while the door is open is the one found on closing.
    disc.write("disc", {{10}, {10}, {10}});
    ASSERT_TRUE(drive->setDoor(false));
    EXPECT_TRUE(drive->mediaPresent());
    // The rewritten image has three tracks and the first had two, so a table kept from before the
    // door opened would be caught here.
    ASSERT_TRUE(drive->readToc(toc));
    EXPECT_EQ(toc.tracks.size(), 3u);
}

TEST(LibcdioDrive, CueSheetsNamingTheirBinInOtherWaysOpen)
{
    DiscImageFixture disc;
    disc.write("my disc", {{30}, {20}});
    // The sheets describe the same two tracks and differ in how they name the bin. The Windows
    // path cannot be followed here, so the bin must be found by its file name.
    const std::vector<std::string> sheets{
        // A quoted name with a blank, and line ends written on another system.
        "FILE \"my disc.bin\" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
        "  TRACK 02 AUDIO\r\n    INDEX 01 00:00:30\r\n",
        // The full path.
        "FILE \"" + disc.path("my disc.bin") +
            "\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
            "  TRACK 02 AUDIO\n    INDEX 01 00:00:30\n",
        // A path from the machine the sheet was written on.
        "FILE \"C:\\Music\\my disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
        "  TRACK 02 AUDIO\n    INDEX 01 00:00:30\n",
    };
    // Each sheet replaces the cue file while the bin stays as it was written.
    for (const std::string& sheet : sheets) {
        disc.writeText("my disc.cue", sheet);
        CdToc toc;
        ASSERT_NO_FATAL_FAILURE(readToc(disc.path("my disc.cue"), toc));
        EXPECT_EQ(toc.tracks.size(), 2u);
        // No sheet says how long the last track is, so 50 has to come from the bin's size, which
        // shows that the bin was found.
        EXPECT_EQ(toc.leadOut, 50);
    }
}

TEST(LibcdioDrive, NamesComeFromTheCueSheetInUtf8OrLatin1)
{
    DiscImageFixture disc;
    disc.write("named", {{30}, {20}, {10}});
    // This part stays in UTF-8 for both sheets. In the Latin-1 case one file therefore holds both
    // encodings, and track 2's title must still come out right.
    const std::string tracks = "FILE \"named.bin\" BINARY\n"
                               "  TRACK 01 AUDIO\n    TITLE \"Erster Satz\"\n"
                               "    PERFORMER \"Das Ensemble\"\n    INDEX 01 00:00:00\n"
                               "  TRACK 02 AUDIO\n    TITLE \"Zwölf ♫\"\n"
                               "    INDEX 01 00:00:30\n"
                               "  TRACK 03 AUDIO\n    INDEX 01 00:00:50\n";
    struct Sheet
    {
        std::string header;
        CdText disc;
    };
    // The Latin-1 literal is split after \xE4 because a hex escape takes in every hex digit that
    // follows, and the c of "chte" is one.
    const std::vector<Sheet> sheets{
        {"TITLE \"Nächte\"\nPERFORMER \"Quartett\"\n", {"Nächte", "Quartett"}},
        // An older sheet in Latin-1: its bytes are not UTF-8 and are read as Latin-1.
        {"TITLE \"N\xE4"
         "chte\"\n",
         {"Nächte", ""}},
    };
    for (const Sheet& sheet : sheets) {
        disc.writeText("named.cue", sheet.header + tracks);
        CdToc toc;
        ASSERT_NO_FATAL_FAILURE(readToc(disc.path("named.cue"), toc));
        ASSERT_EQ(toc.tracks.size(), 3u);
        EXPECT_EQ(toc.disc.title, sheet.disc.title);
        EXPECT_EQ(toc.disc.performer, sheet.disc.performer);
        EXPECT_EQ(toc.tracks[0].text.title, "Erster Satz");
        EXPECT_EQ(toc.tracks[0].text.performer, "Das Ensemble");
        EXPECT_EQ(toc.tracks[1].text.title, "Zwölf ♫");
        // A track without a performer stays without one; it does not take over the disc's
        // "Quartett" from the first sheet.
        EXPECT_EQ(toc.tracks[1].text.performer, "");
        EXPECT_EQ(toc.tracks[2].text.title, "");
    }
    // A sheet without names gives none.
    disc.write("plain", {{30}, {20}});
    CdToc toc;
    ASSERT_NO_FATAL_FAILURE(readToc(disc.path("plain.cue"), toc));
    EXPECT_EQ(toc.disc.title, "");
    EXPECT_EQ(toc.tracks[0].text.title, "");
}

TEST(LibcdioDrive, ATocFilesCdTextBlockGivesTheNames)
{
    DiscImageFixture disc;
    disc.write("album", {{150}, {150}});
    const std::string bin = disc.path("album.bin");
    disc.writeText("album.toc",
                   "CD_DA\n"
                   "CD_TEXT {\n  LANGUAGE_MAP { 0 : EN }\n  LANGUAGE 0 {\n"
                   "    TITLE \"Album\"\n    PERFORMER \"Artist\"\n  }\n}\n"
                   "TRACK AUDIO\nCD_TEXT {\n  LANGUAGE 0 {\n    TITLE \"One\"\n"
                   "    PERFORMER \"Singer\"\n  }\n}\n"
                   "FILE \"" +
                       bin +
                       "\" 0 00:02:00\n"
                       "TRACK AUDIO\nCD_TEXT {\n  LANGUAGE 0 {\n    TITLE \"Two\"\n  }\n}\n"
                       "FILE \"" +
                       bin + "\" 00:02:00 00:02:00\n");
    // The handle belongs to this test, which has to destroy it after the names are read.
    CdIo_t* handle = cdio_open_cdrdao(disc.path("album.toc").c_str());
    ASSERT_TRUE(handle);
    CdToc toc;
    // The table gets its two entries before the call, and the first track number goes along with
    // it, so that track 1's names land in tracks[0].
    toc.tracks.resize(2);
    readCdText(handle, cdio_get_first_track_num(handle), toc);
    cdio_destroy(handle);
    EXPECT_EQ(toc.disc.title, "Album");
    EXPECT_EQ(toc.disc.performer, "Artist");
    EXPECT_EQ(toc.tracks[0].text.title, "One");
    EXPECT_EQ(toc.tracks[0].text.performer, "Singer");
    EXPECT_EQ(toc.tracks[1].text.title, "Two");
    EXPECT_EQ(toc.tracks[1].text.performer, "");
}

TEST(LibcdioDrive, BrokenImagesFailToOpenWithAMessage)
{
    struct Case
    {
        const char* name;
        // Builds the broken image in the given fixture and returns the path to open.
        std::function<std::string(DiscImageFixture&)> make;
        const char* inMessage;
    };
    const std::vector<Case> cases{
        {"missing cue", [](DiscImageFixture& d) { return d.path("none.cue"); }, "does not exist"},
        {"bin cut before the last track",
         [](DiscImageFixture& d) {
             // Track 2 should start at sector 30, but only 20 sectors are left, so none of it
             // exists.
             const std::string cue = d.write("cut", {{30}, {30}});
             d.truncate("cut.bin", 20 * 2352);
             return cue;
         },
         "damaged"},
        {"bin cut inside a sector",
         [](DiscImageFixture& d) {
             // This leaves 59 whole sectors and 1000 bytes of the sixtieth, so both tracks still
             // begin inside the bin and only the last sector is incomplete.
             const std::string cue = d.write("part", {{30}, {30}});
             d.truncate("part.bin", 59 * 2352 + 1000);
             return cue;
         },
         "truncated"},
        {"garbage cue",
         [](DiscImageFixture& d) {
             // The length of 30 is given so that the two NULs at the end go into the file; without
             // it the string would stop before them.
             d.writeText("junk.cue", std::string("\x01\xff TRACK banana\nINDEX -1 zz\n\0\0", 30));
             return d.path("junk.cue");
         },
         "cannot be read"},
        {"empty cue",
         [](DiscImageFixture& d) {
             d.writeText("empty.cue", "");
             return d.path("empty.cue");
         },
         "the cue sheet is empty"},
        {"cue of blank lines",
         [](DiscImageFixture& d) {
             d.writeText("blank.cue", "\n  \r\n\t\n");
             return d.path("blank.cue");
         },
         "the cue sheet is empty"},
        {"INDEX times out of order",
         [](DiscImageFixture& d) {
             // The bin holds 90 sectors, so the starts at 75 and 30 both lie inside it and only
             // their order is wrong.
             d.write("order", {{30}, {30}, {30}});
             d.writeText("order.cue", "FILE \"order.bin\" BINARY\n  TRACK 01 AUDIO\n"
                                      "    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n"
                                      "    INDEX 01 00:01:00\n  TRACK 03 AUDIO\n"
                                      "    INDEX 01 00:00:30\n");
             return d.path("order.cue");
         },
         "track 3 starts at 00:00:30, before track 2"},
        {"cue sheet that is a loop of symbolic links",
         [](DiscImageFixture& d) {
             // Each link names the other, and a link may be made before its target exists, so
             // following either one never reaches a file.
             std::filesystem::create_symlink(d.path("b.cue"), d.path("a.cue"));
             std::filesystem::create_symlink(d.path("a.cue"), d.path("b.cue"));
             return d.path("a.cue");
         },
         "a.cue is a loop of symbolic links"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps one broken image from affecting the next.
        DiscImageFixture disc;
        std::string error;
        EXPECT_FALSE(openImage(c.make(disc), error)) << c.name;
        EXPECT_NE(error.find(c.inMessage), std::string::npos) << c.name << ": " << error;
    }
}

} // namespace
