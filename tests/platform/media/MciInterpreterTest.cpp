/*
 * Sends text commands to the interpreter through MciRig, over a fake drive and a fake audio
 * output, and checks the replies and error codes. rig.ask gives a command's reply and rig.send its
 * code, while rig.drive and rig.audio let a test change the disc, let sound play on or look at
 * what was heard. The commands of one test share one device, so each runs on the position, time
 * format and door state that earlier ones left, and their order matters. Expected positions follow
 * from the track lengths, counted in sectors of 1/75 second.
 */
#include "MciRig.h"

#include <algorithm>
#include <cstring>

namespace {

// A sector of 2352 bytes holds 588 stereo frames of 16-bit samples, four bytes each. Tests
// multiply by this to move the fake output on by whole sectors.
constexpr std::uint64_t FramesPerSector = 588;

// Track 1: 2 s, track 2: 3 s, track 3: 1 min 1 s 10 frames.
const std::vector<DiscImageFixture::Track> threeTracks{{150}, {225}, {4585}};

// A command and the exact reply it must give; an empty reply belongs to commands that answer
// nothing. Lists of these run from top to bottom on one rig.
struct Exchange
{
    const char* command;
    const char* reply;
};

TEST(MciInterpreter, AnswersEveryStatusItemInEveryTimeFormat)
{
    MciRig rig(threeTracks);
    // The disc has 150 + 225 + 4585 = 4960 sectors, which is 01:06:10. In msf a position adds the
    // 150 sectors of lead-in but a length does not, so track 2 starts at 00:04:00. The seek to
    // 0:5:37 is sector 412 with lead-in, and 412 * 1000 / 75 gives 5493 ms, rounded down. 7000 ms
    // is sector 525, or 375 without lead-in, just where track 3 begins. The last rows mix case,
    // tabs and blanks.
    const std::vector<Exchange> exchanges{
        {"close all", ""},
        {"open cdaudio alias cd wait shareable", ""},
        {"status cd time format", "msf"},
        {"set cd time format tmsf wait", ""},
        {"status cd time format", "tmsf"},
        {"status cd media present", "true"},
        {"status cd ready", "true"},
        {"status cd number of tracks wait", "3"},
        {"status cd length wait", "01:06:10"},
        {"status cd length track 1", "00:02:00"},
        {"status cd length track 3", "01:01:10"},
        {"status cd position", "01:00:00:00"},
        {"status cd mode", "stopped"},
        {"status cd current track", "1"},
        {"status cd start position", "01:00:00:00"},
        {"status cd type track 2", "audio"},
        {"status cd position track 3", "03:00:00:00"},
        {"seek cd to 3", ""},
        {"status cd current track", "3"},
        {"seek cd to 3:1:1:9", ""},
        {"status cd position", "03:01:01:09"},
        {"seek cd to 2:0:2", ""},
        {"status cd position", "02:00:02:00"},
        {"seek cd to end", ""},
        {"status cd position", "03:01:01:10"},
        {"seek cd to start", ""},
        {"status cd position", "01:00:00:00"},
        // msf and milliseconds count from the disc's start with its 2 s lead-in.
        {"set cd time format msf", ""},
        {"status cd position track 2", "00:04:00"},
        {"status cd length track 2", "00:03:00"},
        {"seek cd to 0:5:37", ""},
        {"status cd position", "00:05:37"},
        {"status cd current track", "2"},
        {"set cd time format milliseconds", ""},
        {"status cd time format", "milliseconds"},
        {"status cd position", "5493"},
        {"status cd length", "66133"},
        {"seek cd to 7000", ""},
        {"set cd time format tmsf", ""},
        {"status cd position", "03:00:00:00"},
        {"SEEK   CD\tTO 2  WAIT", ""},
        {"Status CD Position", "02:00:00:00"},
        {"close cd", ""},
    };
    // A wrong reply does not stop the loop, so one early mistake in position or format can make
    // later rows fail too.
    for (const Exchange& e : exchanges)
        EXPECT_EQ(rig.ask(e.command), e.reply) << e.command;
}

TEST(MciInterpreter, DataTracksAreReportedAndNotPlayed)
{
    // Track 1 covers sectors 0 to 149, the data track 150 to 449 and the second audio track 450 to
    // 599.
    MciRig rig(Disc{{150}, {300, false}, {150}});
    rig.openAsTheProgramDoes();
    EXPECT_EQ(rig.ask("status cd type track 2"), "other");
    // Naming the data track as the start is an error, unlike a plain play from the same place,
    // which skips ahead.
    EXPECT_EQ(rig.send("play cd from 2"), static_cast<std::uint32_t>(MciError::NotAudioTrack));
    // Standing on the data track, a plain play starts at the next audio track.
    rig.ask("seek cd to 2");
    rig.ask("play cd");
    EXPECT_EQ(rig.ask("status cd position"), "03:00:00:00");
    // Playing track 1 ends where the data track begins.
    rig.ask("play cd from 1");
    // This is far more than track 1's 150 sectors, so playback has to end by itself at the data
    // track and not because the test stopped the clock.
    rig.audio->advance(1000 * FramesPerSector);
    // The end of playback may be noticed a little later, so the mode is asked until it changes.
    EXPECT_TRUE(MciRig::eventually([&] { return rig.ask("status cd mode") == "stopped"; }));
    EXPECT_EQ(rig.ask("status cd position"), "02:00:00:00");
    // Exactly track 1 was heard: nothing of the data track, and nothing of the earlier play from
    // track 3, during which the output was not advanced.
    EXPECT_EQ(rig.audio->heard().size(), 150 * CdDrive::SectorBytes);
}

// A command that must be refused, and the error it must be refused with.
struct Failure
{
    const char* command;
    MciError error;
};

TEST(MciInterpreter, MalformedAndImpossibleCommandsFailWithAMessage)
{
    MciRig rig(threeTracks);
    rig.openAsTheProgramDoes();
    // The rows separate text that is no number (BadInteger) from numbers that name no place
    // (OutOfRange). A minus sign, an empty field, a fifth field and a number too big to hold count
    // as the first. Seconds stop at 59 and frames at 74, so 1:0:60 and 1:0:0:75 are the second, as
    // is the empty range from 2 to 2. A new alias without "shareable" finds the device in use, but
    // an alias already taken is reported as such.
    const std::vector<Failure> failures{
        {"", MciError::UnrecognisedCommand},
        {"   ", MciError::UnrecognisedCommand},
        {"fly cd", MciError::UnrecognisedCommand},
        {"banana", MciError::UnrecognisedCommand},
        {"play", MciError::MissingParameter},
        {"play dvd", MciError::DeviceNotOpen},
        {"play all", MciError::CannotUseAll},
        {"open waveaudio alias w", MciError::UnknownDeviceType},
        {"open cdaudio alias cd", MciError::AliasInUse},
        {"open cdaudio alias cd2", MciError::DeviceInUse},
        {"open cdaudio alias", MciError::MissingParameter},
        {"open cdaudio alias x bogus", MciError::UnrecognisedKeyword},
        {"close nothing", MciError::DeviceNotOpen},
        {"set cd", MciError::MissingParameter},
        {"set cd time format", MciError::MissingParameter},
        {"set cd time format hours", MciError::BadTimeFormat},
        {"set cd door ajar", MciError::UnrecognisedKeyword},
        {"set cd volume 5", MciError::UnrecognisedKeyword},
        {"seek cd", MciError::MissingParameter},
        {"seek cd to", MciError::MissingParameter},
        {"seek cd to 4", MciError::OutOfRange},
        {"seek cd to 0", MciError::OutOfRange},
        {"seek cd to 1:0:2", MciError::OutOfRange}, // track 1 is only 2 s long
        {"seek cd to 1:0:0:75", MciError::OutOfRange},
        {"seek cd to 1:0:60", MciError::OutOfRange},
        {"seek cd to -1", MciError::BadInteger},
        {"seek cd to 1::2", MciError::BadInteger},
        {"seek cd to 1:2:3:4:5", MciError::BadInteger},
        {"seek cd to 99999999999", MciError::BadInteger},
        {"seek cd from 2", MciError::UnrecognisedKeyword},
        {"play cd from", MciError::MissingParameter},
        {"play cd from 1 from 2", MciError::UnrecognisedKeyword},
        {"play cd from 2 to 2", MciError::OutOfRange},
        {"play cd from 3 to 1", MciError::OutOfRange},
        {"play cd from x", MciError::BadInteger},
        {"stop cd now", MciError::UnrecognisedKeyword},
        {"status cd", MciError::MissingParameter},
        {"status cd colour", MciError::UnrecognisedKeyword},
        {"status cd length track", MciError::MissingParameter},
        {"status cd length track 0", MciError::OutOfRange},
        {"status cd length track 4", MciError::OutOfRange},
        {"status cd length track two", MciError::BadInteger},
        {"status cd type", MciError::MissingParameter},
        {"status cd mode track 1", MciError::UnrecognisedKeyword},
    };
    for (const Failure& f : failures) {
        const std::uint32_t code = rig.send(f.command);
        EXPECT_EQ(code, static_cast<std::uint32_t>(f.error)) << '"' << f.command << '"';
        // Every refusal must also have a text that can be shown.
        EXPECT_FALSE(rig.mci->errorString(code).empty()) << f.command;
    }
    // Nothing above disturbed the device.
    EXPECT_EQ(rig.ask("status cd position"), "01:00:00:00");
    EXPECT_EQ(rig.ask("status cd mode"), "stopped");
}

// Each status item asked plainly and for track 3, with the disc in and with
// the door open: which may name a track, which must, and which need a disc.
TEST(MciInterpreter, EachStatusItemNamesATrackAndNeedsADiscAsItShould)
{
    // What a status item must return asked plainly and asked with "track 3", and whether it fails
    // without a disc.
    struct ItemCase
    {
        const char* item;
        MciError plain;
        MciError ofTrack;
        bool needsDisc;
    };
    constexpr MciError Ok = MciError::None;
    // An item that takes no track treats the word "track" as a keyword it does not know.
    constexpr MciError NoTrack = MciError::UnrecognisedKeyword;
    const std::vector<ItemCase> cases{
        {"mode", Ok, NoTrack, false},
        {"volume", Ok, NoTrack, false},
        {"time format", Ok, NoTrack, false},
        {"media present", Ok, NoTrack, false},
        {"ready", Ok, NoTrack, false},
        {"number of tracks", Ok, NoTrack, true},
        {"length", Ok, Ok, true},
        {"position", Ok, Ok, true},
        {"current track", Ok, NoTrack, true},
        {"start position", Ok, NoTrack, true},
        {"type", MciError::MissingParameter, Ok, true},
        {"title", Ok, Ok, true},
        {"performer", Ok, Ok, true},
    };
    MciRig rig(threeTracks);
    rig.openAsTheProgramDoes();
    // The interpreter returns plain numbers, so the expected errors are converted before they are
    // compared.
    const auto code = [](MciError error) { return static_cast<std::uint32_t>(error); };
    for (const ItemCase& c : cases) {
        const std::string plain = std::string("status cd ") + c.item;
        EXPECT_EQ(rig.send(plain), code(c.plain)) << plain;
        EXPECT_EQ(rig.send(plain + " track 3"), code(c.ofTrack)) << plain << " track 3";
    }
    // The door stays open for the whole second pass, which repeats the items without a disc.
    rig.ask("set cd door open");
    // "length" is asked plainly here, but "type" is sent as "status cd type track 3", since its
    // plain form fails for want of a track even with a disc in.
    for (const ItemCase& c : cases) {
        // The form that the disc's absence can fail.
        const std::string command =
            std::string("status cd ") + c.item + (c.plain == Ok ? "" : " track 3");
        EXPECT_EQ(rig.send(command), code(c.needsDisc ? MciError::NoDisc : Ok)) << command;
    }
}

TEST(MciInterpreter, EveryCodeHasAMessage)
{
    MciRig rig(threeTracks);
    // The range starts at 0, the code of success, and is not tied to the list of errors, so a
    // number without an error of its own needs a text as well.
    for (std::uint32_t code = 0; code < 40; ++code)
        EXPECT_FALSE(rig.mci->errorString(code).empty()) << code;
    // A code far outside the range is answered with a text that quotes the number.
    EXPECT_NE(rig.mci->errorString(12345).find("12345"), std::string::npos);
}

TEST(MciInterpreter, AReplyFitsTheAreaWithItsNulOrTheCommandFails)
{
    MciRig rig(threeTracks);
    rig.openAsTheProgramDoes();
    const std::string full = "01:00:00:00";
    // The reply has 11 characters and needs 12 with its NUL, so 11 is the longest area that must
    // fail and 12 the shortest that must do.
    for (const std::size_t length : {1u, 2u, 5u, 11u, 12u, 13u, 30u}) {
        // The array is longer than the largest length told to the interpreter, so a write beyond
        // that length lands on a '#' and is seen.
        std::array<char, 40> area;
        area.fill('#');
        const std::uint32_t code = rig.mci->sendString("status cd position", area.data(), length);
        if (length <= full.size()) {
            // A cut reply would pass for a whole one; the area stays as it was.
            EXPECT_EQ(code, static_cast<std::uint32_t>(MciError::ReplyTooLong)) << length;
            // The message tells the caller how large an area to bring: 11 characters and the NUL
            // make 12.
            EXPECT_NE(rig.mci->errorString(code).find("12 characters"), std::string::npos);
            EXPECT_TRUE(std::all_of(area.begin(), area.end(), [](char c) { return c == '#'; }))
                << length;
            continue;
        }
        ASSERT_EQ(code, 0u) << length;
        EXPECT_EQ(std::string(area.data()), full) << length;
        // The check starts at index 12, just after the NUL, so the rest of the area must not be
        // cleared or padded either.
        for (std::size_t i = full.size() + 1; i < area.size(); ++i)
            ASSERT_EQ(area[i], '#') << "written past the reply at " << i << ", length " << length;
    }
    // A failing command leaves the area as it was; a command without a reply
    // writes the empty reply.
    std::array<char, 30> area;
    area.fill('#');
    EXPECT_NE(rig.mci->sendString("status cd colour", area.data(), area.size()), 0u);
    EXPECT_EQ(area[0], '#');
    EXPECT_EQ(rig.mci->sendString("seek cd to 2", area.data(), area.size()), 0u);
    EXPECT_EQ(area[0], '\0');
    // Only the NUL was written; the next character is still the filler.
    EXPECT_EQ(area[1], '#');
    // A length of zero means that no reply is wanted, so the command succeeds although "stopped"
    // has no room.
    EXPECT_EQ(rig.mci->sendString("status cd mode", area.data(), 0), 0u);
}

TEST(MciInterpreter, NamesOfTheDiscAndItsTracksInUtf8)
{
    MciRig rig(threeTracks);
    rig.openAsTheProgramDoes();
    // The disc's own names come first, then those of the tracks in order. Track 3 has no entry and
    // must answer with an empty title, not an error.
    rig.drive->name({"Tänze", "Das Ensemble"}, {{"Erster Satz", ""}, {"", "Gäste"}});
    const std::vector<Exchange> exchanges{
        {"status cd title", "Tänze"},
        {"status cd performer", "Das Ensemble"},
        {"status cd title track 1", "Erster Satz"},
        {"status cd performer track 1", ""},
        {"status cd title track 2", ""},
        {"status cd performer track 2", "Gäste"},
        {"status cd title track 3", ""},
        {"Status CD Title Track 1", "Erster Satz"},
    };
    for (const Exchange& e : exchanges)
        EXPECT_EQ(rig.ask(e.command), e.reply) << e.command;
    // A track without a name gives an empty reply, but a track that is not on the disc is an
    // error.
    for (const char* command : {"status cd title track 4", "status cd performer track 0"})
        EXPECT_EQ(rig.send(command), static_cast<std::uint32_t>(MciError::OutOfRange)) << command;
    EXPECT_EQ(rig.send("status cd title track x"),
              static_cast<std::uint32_t>(MciError::BadInteger));
    rig.ask("set cd door open");
    EXPECT_EQ(rig.send("status cd title"), static_cast<std::uint32_t>(MciError::NoDisc));
}

TEST(MciInterpreter, ALongNameIsCutAtACharacterAndFitsTheLongestNameArea)
{
    MciRig rig(threeTracks);
    rig.openAsTheProgramDoes();
    // Three-byte characters placed so that the cut falls inside one.
    std::string longTitle = "ab";
    // After "ab" the characters end at byte 2, 5, 8 and so on, and the title grows to at least
    // twice the limit.
    while (longTitle.size() < 2 * MediaService::LongestName)
        longTitle += "\u266B";
    rig.drive->name({longTitle, ""}, {});

    // Room for a name of the full limit and its NUL, so any shortening comes from the limit and
    // not from the area.
    std::vector<char> area(MediaService::LongestName + 1, '#');
    ASSERT_EQ(rig.mci->sendString("status cd title", area.data(), area.size()), 0u);
    const std::string reply(area.data());
    // The limit falls one byte into a character, and that byte is dropped. With a limit of 9, for
    // example, 8 bytes would stay: "ab" and two whole characters.
    EXPECT_EQ(reply.size(), MediaService::LongestName - 1);
    EXPECT_EQ(reply, longTitle.substr(0, reply.size()));
    EXPECT_EQ(reply.substr(reply.size() - 3), "\u266B");

    std::array<char, 30> shortArea;
    shortArea.fill('#');
    // A name is shortened to the limit but not to the caller's area; if what is left does not fit,
    // the command fails like any other.
    EXPECT_EQ(rig.mci->sendString("status cd title", shortArea.data(), shortArea.size()),
              static_cast<std::uint32_t>(MciError::ReplyTooLong));
    EXPECT_EQ(shortArea[0], '#');
}

TEST(MciInterpreter, TheSoundStreamIsNamedAfterTheTrackBeingHeard)
{
    MciRig rig(threeTracks);
    rig.openAsTheProgramDoes();
    rig.drive->name({"Album", "Band"}, {{"Intro", ""}, {"", ""}, {"Finale", ""}});
    rig.ask("play cd from 1");
    // The track is still the same, so this question must not name the stream a second time; the
    // next check expects exactly one name.
    rig.ask("status cd position");
    EXPECT_EQ(rig.audio->mediaNames(), std::vector<std::string>{"Quillbay \u2014 track 1: Intro"});
    // Track 1 lasts 150 sectors; once it has been heard, the next status
    // question finds track 2 playing.
    rig.audio->advance(160 * FramesPerSector);
    ASSERT_EQ(rig.ask("status cd current track"), "2");
    // Track 2 has no title, so the name ends after the number, without a colon.
    EXPECT_EQ(rig.audio->mediaNames().back(), "Quillbay \u2014 track 2");
    rig.ask("play cd from 3");
    // No status question is needed here: the play command itself names the stream.
    EXPECT_EQ(rig.audio->mediaNames().back(), "Quillbay \u2014 track 3: Finale");
    // Three tracks were heard and three names given, so no name was repeated.
    EXPECT_EQ(rig.audio->mediaNames().size(), 3u);
}

TEST(MciInterpreter, CommandEndsAtItsFirstNul)
{
    MciRig rig(threeTracks);
    rig.openAsTheProgramDoes();
    // The length of 27 covers the 14 characters of the command, the NUL and the 12 after it;
    // without it the string would end at the NUL and test nothing.
    EXPECT_EQ(rig.ask(std::string("status cd mode\0garbage here", 27)), "stopped");
}

TEST(MciInterpreter, AliasesAndClosing)
{
    MciRig rig(threeTracks);
    // Closing everything succeeds even when nothing is open.
    EXPECT_EQ(rig.send("close all"), 0u);
    EXPECT_EQ(rig.send("status cd mode"), static_cast<std::uint32_t>(MciError::DeviceNotOpen));
    // Without an alias the device goes by its type name, "cdaudio".
    rig.ask("open cdaudio shareable");
    rig.ask("open cdaudio alias second shareable");
    // Each alias keeps its own time format over the one device.
    rig.ask("set second time format tmsf");
    // The first alias still has the msf format it was opened with: 0:4:0 is sector 300, less 150
    // of lead-in, where track 2 begins. The other alias reports the same place in tmsf.
    rig.ask("seek cdaudio to 0:4:0");
    EXPECT_EQ(rig.ask("status cdaudio position"), "00:04:00");
    EXPECT_EQ(rig.ask("status second position"), "02:00:00:00");
    rig.ask("close cdaudio");
    // Closing one alias leaves the device, its position and the other alias's format as they were.
    EXPECT_EQ(rig.ask("status second position"), "02:00:00:00");
    rig.ask("close all");
    EXPECT_EQ(rig.send("status second mode"), static_cast<std::uint32_t>(MciError::DeviceNotOpen));
}

TEST(MciInterpreter, OpenWithoutADriveFailsWithAClearMessage)
{
    // The false makes a rig whose drive cannot be opened.
    MciRig rig(threeTracks, false);
    const std::uint32_t code = rig.send("open cdaudio alias cd wait shareable");
    EXPECT_EQ(code, static_cast<std::uint32_t>(MciError::NoDrive));
    // The message has to name the setting QUILLBAY_CD, so that the user knows what to change.
    EXPECT_NE(rig.mci->errorString(code).find("QUILLBAY_CD"), std::string::npos);
    // An open that failed leaves no alias behind.
    EXPECT_EQ(rig.send("status cd mode"), static_cast<std::uint32_t>(MciError::DeviceNotOpen));
}

TEST(MciInterpreter, DoorAndDisc)
{
    MciRig rig(threeTracks);
    rig.openAsTheProgramDoes();
    // Moving away from the start first makes the return to track 1 after closing visible.
    rig.ask("seek cd to 3");
    rig.ask("set cd door open");
    EXPECT_EQ(rig.ask("status cd media present"), "false");
    EXPECT_EQ(rig.ask("status cd ready"), "false");
    EXPECT_EQ(rig.ask("status cd mode"), "open");
    EXPECT_EQ(rig.send("status cd position"), static_cast<std::uint32_t>(MciError::NoDisc));
    EXPECT_EQ(rig.send("status cd number of tracks"), static_cast<std::uint32_t>(MciError::NoDisc));
    EXPECT_EQ(rig.send("play cd"), static_cast<std::uint32_t>(MciError::NoDisc));
    EXPECT_EQ(rig.send("seek cd to 1"), static_cast<std::uint32_t>(MciError::NoDisc));

    // Closed again, the disc is read anew and stands at its start.
    rig.ask("set cd door closed");
    EXPECT_EQ(rig.ask("status cd media present"), "true");
    EXPECT_EQ(rig.ask("status cd position"), "01:00:00:00");

    // A disc whose contents cannot be read is not taken as present, and
    // questions about it fail as a read error rather than as no disc.
    rig.drive->spoilToc();
    // The door is opened and closed again so that the contents are read anew, this time without
    // success.
    rig.ask("set cd door open");
    rig.ask("set cd door closed");
    EXPECT_EQ(rig.ask("status cd media present"), "false");
    EXPECT_EQ(rig.ask("status cd mode"), "not ready");
    EXPECT_EQ(rig.send("status cd number of tracks"),
              static_cast<std::uint32_t>(MciError::HardwareError));

    rig.drive->takeOut();
    EXPECT_EQ(rig.ask("status cd mode"), "not ready");
    // The mode is "not ready" both for an unreadable disc and for none; the error code tells them
    // apart.
    EXPECT_EQ(rig.send("status cd number of tracks"), static_cast<std::uint32_t>(MciError::NoDisc));

    rig.drive->jamDoor();
    EXPECT_EQ(rig.send("set cd door open"), static_cast<std::uint32_t>(MciError::DoorNotSupported));
}

TEST(MciInterpreter, AnotherDiscPutInStopsTheOldOneAndStandsAtItsStart)
{
    MciRig rig(threeTracks);
    // Before any open command there is no device, and insertDisc reports that by returning false.
    EXPECT_FALSE(rig.mci->insertDisc(std::make_unique<FakeCdDrive>(threeTracks)))
        << "no device is open to put it into";
    rig.openAsTheProgramDoes();
    rig.ask("open cdaudio alias second shareable");
    // Track 3 does not exist on the disc put in below, so neither the playing nor the old position
    // can carry over.
    rig.ask("play cd from 3");
    ASSERT_EQ(rig.ask("status cd mode"), "playing");

    // The numbers are track lengths in seconds, as the 00:05:00 for track 2 shows.
    ASSERT_TRUE(
        rig.mci->insertDisc(std::make_unique<FakeCdDrive>(FakeCdDrive::audioTracks({4, 5}))));
    EXPECT_EQ(rig.ask("status cd mode"), "stopped");
    EXPECT_EQ(rig.ask("status cd number of tracks"), "2");
    EXPECT_EQ(rig.ask("status cd position"), "01:00:00:00") << "the alias keeps its time format";
    EXPECT_EQ(rig.ask("status second length track 2"), "00:05:00") << "and so does every alias";
    rig.ask("play cd from 2");
    EXPECT_EQ(rig.ask("status cd current track"), "2");
}

TEST(MciInterpreter, TheSoundsVolumeInThousandths)
{
    MciRig rig(threeTracks);
    rig.openAsTheProgramDoes();
    // Full volume is 1000, so a command's number divided by 1000 is the output's volume: 250
    // becomes 0.25.
    EXPECT_EQ(rig.ask("status cd volume"), "1000");
    rig.ask("set cd audio volume to 250");
    EXPECT_DOUBLE_EQ(rig.audio->volume(), 0.25);
    rig.audio->setVolume(0.6); // as a mixer would
    // The answer comes from the output itself, so a change made outside the interpreter shows up.
    EXPECT_EQ(rig.ask("status cd volume"), "600");
    rig.ask("set cd audio volume to 0");
    EXPECT_EQ(rig.ask("status cd volume"), "0");
    // 1001 is a number beyond the range, while -1 is not accepted as a number at all, as with
    // positions.
    const std::vector<std::pair<const char*, MciError>> refused{
        {"set cd audio volume to 1001", MciError::OutOfRange},
        {"set cd audio volume to -1", MciError::BadInteger},
        {"set cd audio volume to loud", MciError::BadInteger},
        {"set cd audio volume", MciError::MissingParameter},
        {"set cd audio balance to 3", MciError::UnrecognisedKeyword},
    };
    for (const auto& [command, error] : refused)
        EXPECT_EQ(rig.send(command), static_cast<std::uint32_t>(error)) << command;
    // The volume is still the 0 set before, so 1001 was refused outright and not lowered to 1000.
    EXPECT_EQ(rig.ask("status cd volume"), "0");
}

} // namespace
