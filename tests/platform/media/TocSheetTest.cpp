#include "platform/media/images/TocSheet.h"

#include <gtest/gtest.h>

namespace {

std::string tracks(int count)
{
    std::string text = "CD_DA\n";
    for (int t = 0; t < count; ++t)
        text += "TRACK AUDIO\nSILENCE 00:02:00\n";
    return text;
}

// Each text is refused with the line and the words given, or (with no
// words) accepted: the rows come in pairs either side of each limit.
TEST(TocSheet, RefusalsNameTheLineAndWhatIsWrong)
{
    struct Case
    {
        std::string text;
        const char* error; // "" when the text is accepted
    };
    const std::vector<Case> cases{
        {"TRACK AUDIO\nFILE \"a.bin\" 0 03:00:74\n", ""},
        {"TRACK AUDIO\nFILE \"a.bin\" 0 03:00:75\n",
         "line 2: 03:00:75: the frames part must be 0 to 74"},
        {"TRACK AUDIO\nSILENCE 0:59:0\n", ""},
        {"TRACK AUDIO\nSILENCE 0:60:0\n", "line 2: 0:60:0: the seconds part must be 0 to 59"},
        {"TRACK AUDIO\nSILENCE 99:00:00\n", ""},
        {"TRACK AUDIO\nSILENCE 100:00:00\n", "line 2: 100:00:00: no disc lasts 100 minutes"},
        {"TRACK AUDIO\nSILENCE 999999999999\n", "line 2: 999999999999 is longer than a CD can be"},
        {"TRACK AUDIO\nSILENCE 9999999999999\n", "line 2: the number 999999999999... is too large"},
        {tracks(99), ""},
        {tracks(100), "line 200: a CD holds at most 99 tracks, and this is a 100th"},
        {"CD_DA\n// TRACK AUDIO\nTRACK AUDIO // the only one\nSILENCE 1:0:0\n", ""},
        {"CD_DA\nTRACKS AUDIO\n", "line 2: TRACKS is not a keyword of a cdrdao table of contents"},
        {"TRACK STEREO\n", "line 1: TRACK must be followed by a mode such as AUDIO or MODE1, not "
                           "STEREO"},
        {"TRACK AUDIO RW\nSILENCE 1:0:0\n", "line 1: the track carries subchannel data"},
        {"TRACK MODE1 RW\nZERO 1:0:0\n", ""},
        {"TRACK AUDIO\nFILE \"a.bin 0\n",
         "line 2: a string is not closed on the line it starts on"},
        {"TRACK AUDIO\nFILE a.bin 0\n", "line 2: FILE must be followed by the data file's name in "
                                        "quotes, not a"},
        {"TRACK AUDIO\nFILE \"a.bin\"\n", "line 3: FILE must be followed by a time"},
        {"TRACK AUDIO\nFILE \"-\" 0\n", "line 2: FILE \"-\" reads the data from standard input"},
        {"TRACK AUDIO\nFIFO \"/tmp/f\" 1:0:0\n", "line 2: FIFO reads the data from a program"},
        {"TRACK AUDIO\nSILENCE 1:0:0\nSTART\nSTART\n",
         "line 4: the track has a second START or a PREGAP and a START"},
        {"TRACK AUDIO\nSILENCE 1:0:0\nSTART 1:0:0\n", ""},
        {"TRACK AUDIO\nSILENCE 1:0:0\nSTART 1:0:1\n", "line 3: START lies after the data given"},
        {"TRACK AUDIO\nSILENCE 1:0:0\nPREGAP 0:2:0\n",
         "line 3: PREGAP must come before the track's data and its START"},
        {"TRACK AUDIO\nISRC \"USXX19800001\"\nTRACK AUDIO\nSILENCE 1:0:0\n",
         "line 1: the track holds no data"},
        {"TRACK MODE1\nDATAFILE \"d.iso\" 4096\n", ""},
        {"TRACK MODE1\nDATAFILE \"d.iso\" 4095\n",
         "line 2: the data's length is not a whole number of the track's 2048-byte sectors"},
        {"CD_DA\nCD_TEXT {\n  LANGUAGE 8 { TITLE \"x\" }\n}\n",
         "line 3: LANGUAGE must be followed by a block number from 0 to 7, not the number 8"},
        {"CD_DA\nCD_TEXT {\n  LANGUAGE 0 { GENRE { 0, 256 } }\n}\n",
         "line 3: a CD-Text item's bytes must be numbers from 0 to 255"},
        {"CD_DA\nCD_TEXT { LANGUAGE 0 { TITLE \"x\" }\n",
         "line 3: the file ends inside the CD_TEXT block of line 2"},
        {"CD_DA\nCD_TEXT { LANGUAGE 0 {\nTITLE \"x\"\n",
         "line 4: the file ends inside the LANGUAGE block of line 2"},
        {"TRACK AUDIO\nSILENCE 1:0:0\nCD_DA\n", "line 3: CD_DA does not belong in a track"},
        {"CD_DA\n", "it lists no tracks"},
        {std::string("TRACK AUDIO\nSILENCE 1:0:0\n\0", 27), "it is not a text file"},
        {"TRACK AUDIO\nSILENCE 1:0:0 @\n", "line 2: the character '@' has no meaning here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TocSheet sheet;
        std::string error;
        const bool parsed = parseTocSheet(c.text, sheet, error);
        if (*c.error == '\0') {
            EXPECT_TRUE(parsed) << error;
        } else {
            EXPECT_FALSE(parsed);
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
}

// Strings as cdrdao writes them: octal escapes for bytes of the block's
// character set, \" and \\, and names in the first language block.
TEST(TocSheet, CdTextStringsAreDecodedInTheirBlocksCharacterSet)
{
    const char* const text = R"(CD_DA
CD_TEXT {
  LANGUAGE_MAP { 0 : EN  1 : 105 }
  LANGUAGE 0 {
    TITLE "Caf\351 \"Live\" \\ 1"
    PERFORMER "Bj\366rk"
    SONGWRITER "\302\251 UTF-8"
    SIZE_INFO { 0, 1, 2, 0, 10, 8, 0, 0, 0, 0, 0, 0 }
    UPC_EAN ""
  }
  LANGUAGE 1 { TITLE "other" }
}
TRACK AUDIO
CD_TEXT {
  LANGUAGE 0 {
    ENCODING_MS_JIS
    TITLE "\223\372\226\173"
    MESSAGE "tab\011 and DEL\177 dropped"
  }
}
SILENCE 1:0:0
)";
    TocSheet sheet;
    std::string error;
    ASSERT_TRUE(parseTocSheet(text, sheet, error)) << error;
    EXPECT_EQ(sheet.disc.title, "Café \"Live\" \\ 1");
    EXPECT_EQ(sheet.disc.performer, "Björk");
    EXPECT_EQ(sheet.disc.songwriter, "© UTF-8");
    ASSERT_EQ(sheet.tracks.size(), 1u);
    EXPECT_EQ(sheet.tracks[0].names.title, "日本");
    EXPECT_EQ(sheet.tracks[0].names.message, "tab and DEL dropped");
}

TEST(TocSheet, TrackFlagsAndFileFieldsAreKept)
{
    const char* const text = R"(CD_ROM
CATALOG "0602498647295"
TRACK AUDIO
COPY
PRE_EMPHASIS
FOUR_CHANNEL_AUDIO
ISRC "USXX19800001"
AUDIOFILE "a.bin" #44 00:01:00 588
FILE "b.wav" 1000
TRACK MODE1_RAW
NO COPY
NO PRE_EMPHASIS
DATAFILE "d.bin" 00:00:02
)";
    TocSheet sheet;
    std::string error;
    ASSERT_TRUE(parseTocSheet(text, sheet, error)) << error;
    EXPECT_EQ(sheet.type, TocSheet::DiscType::Data);
    EXPECT_EQ(sheet.catalog, "0602498647295");
    ASSERT_EQ(sheet.tracks.size(), 2u);
    const TocSheet::Track& audio = sheet.tracks[0];
    EXPECT_TRUE(audio.copyPermitted && audio.preEmphasis && audio.fourChannels);
    EXPECT_EQ(audio.isrc, "USXX19800001");
    ASSERT_EQ(audio.pieces.size(), 2u);
    EXPECT_EQ(audio.pieces[0].byteOffset, 44);
    EXPECT_EQ(audio.pieces[0].start, 75 * 588);
    EXPECT_EQ(audio.pieces[0].length, 588);
    EXPECT_EQ(audio.pieces[1].start, 1000);
    EXPECT_EQ(audio.pieces[1].length, TocSheet::NoLength);
    const TocSheet::Track& data = sheet.tracks[1];
    EXPECT_FALSE(data.audio || data.copyPermitted || data.preEmphasis);
    EXPECT_EQ(data.sectorBytes, 2352);
    ASSERT_EQ(data.pieces.size(), 1u);
    EXPECT_TRUE(data.pieces[0].dataFile);
    EXPECT_EQ(data.pieces[0].length, 2 * 588);
}

} // namespace
