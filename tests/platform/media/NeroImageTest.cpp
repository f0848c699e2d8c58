/*
 * Tests the reading of Nero disc images from both sides: damaged ones must be refused with a
 * message that names the damage, and sound ones must give the right tracks, samples and names.
 * Most tests have MadeDiscImage write an image; the damage tests then patch its bytes through the
 * big-endian helpers, write it back under the same name and open it again. The helpers find their
 * way by the image's own footer and chunk lengths, so a patch must look up its place before it
 * spoils what the walk relies on.
 */
#include "platform/media/images/NeroImage.h"

#include "MadeDiscImage.h"
#include "platform/media/images/DiscImage.h"

#include <gtest/gtest.h>

namespace {

// Reads a big-endian number, first byte highest: 09 30 gives 0x0930, 2352. The cast keeps a char
// above 0x7F from being sign-extended over the bytes already read.
std::uint64_t be(const std::string& image, std::size_t at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | static_cast<std::uint8_t>(image[at + i]);
    return value;
}

// Overwrites a field in place, from its last byte back, so the image keeps its size and the other
// offsets stay right. Bits of the value above the field's width are dropped.
void putBe(std::string& image, std::size_t at, int bytes, std::uint64_t value)
{
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        image[at + i] = static_cast<char>(value & 0xFF);
}

// Where the chunk of that name starts (its 4-letter name) in a version 2
// image, found by walking the chunks from the footer's offset.
std::size_t chunkAt(const std::string& image, const char* name)
{
    // The footer is the last 12 bytes: four letters, then the 8-byte offset of the first chunk.
    std::size_t at = be(image, image.size() - 8, 8);
    // A chunk's 8-byte head must fit before the footer. The length in the head leaves the head
    // itself out, hence the 8 added at each step.
    while (at + 8 <= image.size() - 12) {
        if (image.compare(at, 4, name) == 0)
            return at;
        at += 8 + be(image, at + 4, 4);
    }
    // This marks the test as failed but does not stop it, so the caller goes on with offset 0.
    ADD_FAILURE() << "no " << name << " chunk";
    return 0;
}

// Where a field of track t's DAOX entry lies: the 42-byte entries follow
// the chunk's 8-byte head and the 22 bytes of its own head.
std::size_t daoxTrack(const std::string& image, int t, std::size_t field)
{
    // Tracks count from 0 here but from 1 in the error messages. Track 1's Index0 lies 8 + 22 + 42
    // + 18 = 90 bytes after the chunk's start.
    return chunkAt(image, "DAOX") + 8 + 22 + 42 * static_cast<std::size_t>(t) + field;
}
// Offsets within one 42-byte entry. SectorSize is a 2-byte field and the others take 8 bytes, so
// End fills bytes 34 to 41, the last of the entry.
constexpr std::size_t SectorSize = 12, Index0 = 18, Index1 = 26, End = 34;

// One way to spoil a good image: patch changes the bytes, and error is the text expected after
// "cannot be used: ".
struct Damage
{
    const char* name;
    std::function<void(std::string&)> patch;
    const char* error;
};

TEST(NeroImage, ADamagedImageIsRefusedWithWhatIsDamaged)
{
    MadeDiscImage made;
    const std::string good = made.make("album.nrg", "", "3 2 4");
    ASSERT_FALSE(good.empty());
    const std::string original = made.readText("album.nrg");
    // Each patch breaks one thing, so that the message can be tied to it. A DAOX length of 22 + 42
    // * 2, for example, has room for two entries while the chunk still numbers three tracks. The
    // bytes at 20 and 21 after the chunk's head are its first and last track numbers.
    const std::vector<Damage> cases{
        {"no footer", [](std::string& i) { i.replace(i.size() - 12, 4, "NERX"); },
         "it is not a Nero image: it does not end in a NERO or NER5 footer"},
        {"footer offset past the end",
         [](std::string& i) { putBe(i, i.size() - 8, 8, 0xFFFFFFFFFFFFFFFF); },
         "it is damaged: its footer points past the end of the file"},
        {"footer offset at the file's start: a chunk table of the whole image",
         [](std::string& i) { putBe(i, i.size() - 8, 8, 0); },
         "it is damaged: its chunk table is larger than any Nero image's"},
        {"CUEX length 0xFFFFFFFF",
         [](std::string& i) { putBe(i, chunkAt(i, "CUEX") + 4, 4, 0xFFFFFFFF); },
         "it is damaged: its CUEX chunk runs past the end of the file"},
        {"DAOX length 0xFFFFFFFF",
         [](std::string& i) { putBe(i, chunkAt(i, "DAOX") + 4, 4, 0xFFFFFFFF); },
         "it is damaged: its DAOX chunk runs past the end of the file"},
        {"unknown chunk of length 0xFFFFFFF8",
         [](std::string& i) {
             // The place is kept because chunkAt could not find the chunk by its old name after
             // the renaming.
             const std::size_t at = chunkAt(i, "SINF");
             i.replace(at, 4, "ZZZZ");
             // With the 8-byte head this makes 0x100000000, which is 0 in 32 bits: a walk that
             // added in 32 bits would stay on this chunk for good.
             putBe(i, at + 4, 4, 0xFFFFFFF8);
         },
         "it is damaged: its ZZZZ chunk runs past the end of the file"},
        {"CUEX length not a whole number of entries",
         [](std::string& i) { putBe(i, chunkAt(i, "CUEX") + 4, 4, 7); },
         "it is damaged: its CUEX chunk is not a whole number of 8-byte entries"},
        {"DAOX too short for its tracks",
         [](std::string& i) { putBe(i, chunkAt(i, "DAOX") + 4, 4, 22 + 42 * 2); },
         "it is damaged: its DAOX chunk is too short for its 3 tracks"},
        {"DAOX numbering its tracks 0 to 3",
         [](std::string& i) { i[chunkAt(i, "DAOX") + 8 + 20] = 0; },
         "it is damaged: its DAOX chunk numbers its tracks 0 to 3"},
        {"DAOX numbering its tracks 1 to 100",
         [](std::string& i) { i[chunkAt(i, "DAOX") + 8 + 21] = 100; },
         "it is damaged: its DAOX chunk numbers its tracks 1 to 100"},
        {"a track's data past the end of the file",
         [](std::string& i) { putBe(i, daoxTrack(i, 2, End), 8, 0xFFFFFFFFFFFFFFF0); },
         "it is damaged: track 3's data runs past the end of the file"},
        {"a track's data running into the chunks",
         [](std::string& i) {
             // One whole sector more keeps the data a multiple of 2352 bytes, so only its end is
             // wrong.
             putBe(i, daoxTrack(i, 2, End), 8, be(i, daoxTrack(i, 2, End), 8) + 2352);
         },
         "it is damaged: track 3's data runs past the end of the file"},
        {"INDEX 01 before INDEX 00",
         [](std::string& i) {
             // The pregap now starts where the track's data ends, which is after INDEX 01.
             putBe(i, daoxTrack(i, 1, Index0), 8, be(i, daoxTrack(i, 1, End), 8));
         },
         "it is damaged: track 2's offsets are out of order"},
        {"a track ending inside a sector",
         [](std::string& i) {
             // Four bytes are one stereo sample, so the data still ends on a whole sample but 2348
             // bytes into a sector.
             putBe(i, daoxTrack(i, 0, End), 8, be(i, daoxTrack(i, 0, End), 8) - 4);
         },
         "it is damaged: track 1's data is not a whole number of its 2352-byte sectors"},
        {"sectors of no CD's size",
         [](std::string& i) { putBe(i, daoxTrack(i, 0, SectorSize), 2, 2000); },
         "it is damaged: track 1 has sectors of 2000 bytes, which no CD has"},
        {"a track that overlaps the one before",
         [](std::string& i) {
             // Track 2's own offsets stay in order; its pregap merely reaches back to the first
             // data byte of track 1.
             putBe(i, daoxTrack(i, 1, Index0), 8, be(i, daoxTrack(i, 0, Index1), 8));
         },
         "it is damaged: track 2 starts before the track before it ends"},
        {"audio in sectors with subchannel data",
         [](std::string& i) { putBe(i, daoxTrack(i, 0, SectorSize), 2, 2448); },
         "it is damaged: track 1's data is not a whole number of its 2448-byte sectors"},
        {"no layout chunk", [](std::string& i) { i.replace(chunkAt(i, "DAOX"), 4, "DAOZ"); },
         "it is damaged: it has no DAOI, DAOX, ETNF or ETN2 chunk to say where its tracks are"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy each time, so that damage does not add up from case to case.
        std::string image = original;
        c.patch(image);
        made.writeText("album.nrg", image);
        std::string error;
        EXPECT_FALSE(openDiscImage(good, error));
        EXPECT_NE(error.find(std::string("album.nrg cannot be used: ") + c.error),
                  std::string::npos)
            << error;
    }
    // The untouched image must open, which shows that the refusals above came from the patches.
    made.writeText("album.nrg", original);
    std::string error;
    EXPECT_TRUE(openDiscImage(good, error)) << error;
}

// CD-Text packs that cannot be decoded (the CDTX chunk that made libcdio's
// own Nero reader free memory twice) leave the disc playable without names,
// and libcdio's warnings about them off the terminal (it prints them on
// standard output).
TEST(NeroImage, UndecodableCdTextLeavesTheDiscWithoutNames)
{
    MadeDiscImage made;
    const std::string good = made.make("album.nrg", "--title Album --track-title One", "3 2");
    ASSERT_FALSE(good.empty());
    for (const char filler : {'\xff', '\0', '\x8f'}) {
        SCOPED_TRACE(static_cast<int>(filler));
        std::string image = made.readText("album.nrg");
        const std::size_t cdtx = chunkAt(image, "CDTX");
        const std::size_t length = be(image, cdtx + 4, 4);
        // The filler is as long as what it replaces, so the chunk's length and the footer's offset
        // still hold. Later rounds start from the file already filled, which does no harm as the
        // whole content is overwritten again.
        image.replace(cdtx + 8, length, length, filler);
        made.writeText("album.nrg", image);
        std::string error;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const auto drive = openDiscImage(good, error);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        // Both captures have ended by now, so a failure here can be seen and the next round can
        // start its own.
        ASSERT_TRUE(drive) << error;
        CdToc toc;
        ASSERT_TRUE(drive->readToc(toc));
        EXPECT_EQ(toc.tracks.size(), 2u);
        EXPECT_EQ(toc.disc.title, "");
    }
}

// Version 1 and 2, disc at once and track at once: the tracks start where
// the image says, with the samples of the same disc's plain bin, and the
// CD-Text chunk names them.
TEST(NeroImage, EveryVersionAndWayOfWritingIsTheDisc)
{
    MadeDiscImage made;
    const std::string plain = made.make("plain.cue", "", "3 2 4");
    ASSERT_FALSE(plain.empty());
    std::string error;
    const auto plainDrive = openDiscImage(plain, error);
    ASSERT_TRUE(plainDrive) << error;
    CdToc plainToc;
    ASSERT_TRUE(plainDrive->readToc(plainToc));

    // Each pair holds the options and the sectors of silence expected between tracks: 150 for
    // track at once, two seconds at 75 sectors a second.
    for (const auto& [options, gap] :
         {std::pair{"", 0}, std::pair{"--nero-version 1", 0}, std::pair{"--tao", 150},
          std::pair{"--tao --nero-version 1", 150}}) {
        SCOPED_TRACE(options);
        const std::string image = made.make(
            "album.nrg",
            std::string(options) + " --title Album --track-title One --track-title Two", "3 2 4");
        ASSERT_FALSE(image.empty());
        const auto drive = openDiscImage(image, error);
        ASSERT_TRUE(drive) << error;
        CdToc toc;
        ASSERT_TRUE(drive->readToc(toc));
        ASSERT_EQ(toc.tracks.size(), 3u);
        EXPECT_EQ(toc.disc.title, "Album");
        EXPECT_EQ(toc.tracks[1].text.title, "Two");
        // Three tracks have two gaps between them, so the lead-out moves by 300 sectors when the
        // gap is 150.
        EXPECT_EQ(toc.leadOut, plainToc.leadOut + 2 * gap);
        std::vector<std::uint8_t> sector(CdDrive::SectorBytes);
        std::vector<std::uint8_t> plainSector(CdDrive::SectorBytes);
        for (std::size_t t = 0; t < 3; ++t) {
            EXPECT_EQ(toc.tracks[t].start, plainToc.tracks[t].start + static_cast<int>(t) * gap);
            // The first and last sector of each track.
            for (const int offset : {0, plainToc.tracks[t].length - 1}) {
                // Each drive is read from its own track start, since the gaps shift the tracks of
                // one disc against the other.
                ASSERT_TRUE(drive->readAudio(toc.tracks[t].start + offset, 1, sector.data()));
                ASSERT_TRUE(plainDrive->readAudio(plainToc.tracks[t].start + offset, 1,
                                                  plainSector.data()));
                EXPECT_EQ(sector, plainSector) << "track " << t + 1 << " sector " << offset;
            }
        }
        if (gap > 0) {
            // The sector just before track 2 belongs to the gap and must be all zeros.
            ASSERT_TRUE(drive->readAudio(toc.tracks[1].start - 1, 1, sector.data()));
            EXPECT_EQ(sector, std::vector<std::uint8_t>(CdDrive::SectorBytes)) << "the gap";
        }
    }
}

// A disc-at-once image of an audio track and a data track of 2048-byte
// sectors, with a catalogue number and ISRCs (the fuzzer's seed).
TEST(NeroImage, AMixedDiscKeepsItsDataTrackCatalogueAndIsrcs)
{
    DiscLayout layout;
    std::string error;
    ASSERT_TRUE(
        readNeroImage(QB_SOURCE_DIR "/tests/platform/media/nrg-fuzz-seeds/dao-v2", layout, error))
        << error;
    EXPECT_EQ(layout.catalog, "0602498647295");
    ASSERT_EQ(layout.tracks.size(), 2u);
    EXPECT_TRUE(layout.tracks[0].audio);
    EXPECT_FALSE(layout.tracks[1].audio);
    EXPECT_EQ(layout.tracks[1].start, 1);
    EXPECT_EQ(layout.tracks[1].isrc, "USXX19800001");
    EXPECT_EQ(layout.length(), 2);
    ASSERT_EQ(layout.pieces.size(), 2u);
    // Both values count 4-byte frames: a 2048-byte sector is 512 of them, and the data track
    // begins at frame 588, right after the audio track's single 2352-byte sector.
    EXPECT_EQ(layout.pieces[1].sectorFrames, 2048 / 4);
    EXPECT_EQ(layout.pieces[1].fileFrame, 2352 / 4);
}

} // namespace
