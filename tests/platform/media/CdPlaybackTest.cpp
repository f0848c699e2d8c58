#include "platform/media/device/CdPlayback.h"

#include "MciRig.h"

#include <algorithm>
#include <atomic>
#include <numeric>

namespace {

constexpr std::uint64_t FramesPerSector = 588;
const std::vector<DiscImageFixture::Track> threeTracks{{150}, {225}, {4585}};

// The bytes of sectors [from, to) as the disc holds them.
std::vector<std::uint8_t> discBytes(int from, int to)
{
    std::vector<std::uint8_t> bytes;
    for (int s = from; s < to; ++s)
        for (int b = 0; b < 2352; ++b)
            bytes.push_back(DiscImageFixture::pattern(s, b));
    return bytes;
}

// What a recording output has been written so far, in bytes.
std::size_t bytesWritten(FakeAudioOutput& output)
{
    const std::vector<std::size_t> sizes = output.writeSizes();
    return std::accumulate(sizes.begin(), sizes.end(), std::size_t{0});
}

TEST(CdPlayback, PositionAndModeFollowWhatHasBeenPlayed)
{
    MciRig rig(threeTracks);
    rig.openAsTheProgramDoes();
    rig.ask("play cd from 2");
    EXPECT_EQ(rig.ask("status cd mode"), "playing");
    EXPECT_EQ(rig.ask("status cd position"), "02:00:00:00");
    rig.audio->advance(75 * FramesPerSector + 100); // one second and a bit
    EXPECT_EQ(rig.ask("status cd position"), "02:00:01:00");
    EXPECT_EQ(rig.ask("status cd current track"), "2");
    EXPECT_EQ(rig.audio->heard(), [] {
        auto b = discBytes(150, 226);
        b.resize((75 * FramesPerSector + 100) * 4);
        return b;
    }());
}

TEST(CdPlayback, RefillsGoOutInOneWriteOfUpToASecondAndANewStreamStartsAfterOneChunk)
{
    constexpr std::size_t Second = 75 * 2352;
    constexpr std::size_t Chunk = CdPlayback::ChunkSectors * 2352;
    FakeCdDrive drive(Disc{{900}});
    auto output = FakeAudioOutput::recording(2 * Second);
    CdPlayback playback(drive, *output);
    std::string error;
    ASSERT_TRUE(playback.start(0, 900, error)) << error;
    auto written = [&] { return bytesWritten(*output); };
    ASSERT_TRUE(MciRig::eventually([&] { return written() == 2 * Second; }));
    // Sound can begin after the first chunk read; the writes then grow with
    // what is queued (a slow drive never has more to read than is left to
    // hear), so filling the output takes fewer writes than chunks.
    const std::size_t fillWrites = output->writeSizes().size();
    EXPECT_EQ(output->writeSizes().front(), Chunk);
    EXPECT_LT(fillWrites, 2 * Second / Chunk);

    // Each refill the output asks for is one write, whatever is left over
    // from the reads before it.
    std::size_t total = 2 * Second;
    for (std::size_t step : {Second, Second / 2, Second}) {
        output->advance(step / AudioOutput::FrameBytes);
        total += step;
        ASSERT_TRUE(MciRig::eventually([&] { return written() == total; }));
        EXPECT_EQ(output->writeSizes().back(), step);
    }
    EXPECT_EQ(output->writeSizes().size(), fillWrites + 3);

    const std::vector<std::uint8_t> heard = output->heard();
    EXPECT_EQ(heard.size(), 2 * Second + Second / 2);
    EXPECT_TRUE(std::equal(heard.begin(), heard.end(), discBytes(0, 900).begin()));
    playback.stop();
}

// A refill of up to WriteSectors and less than a chunk more (the few frames
// a sound server asks beyond what it played) is one write; a chunk more
// than WriteSectors is two. The output here buffers three times
// WriteSectors, so what is queued never limits a write, and the first fill
// already keeps to that bound.
TEST(CdPlayback, ARefillIsOneWriteUpToWriteSectorsAndLessThanAChunkMore)
{
    constexpr std::size_t Sector = 2352;
    constexpr std::size_t Frame = AudioOutput::FrameBytes;
    constexpr std::size_t Most = CdPlayback::WriteSectors * Sector;
    constexpr std::size_t Chunk = CdPlayback::ChunkSectors * Sector;
    constexpr int DiscSectors = 8 * CdPlayback::WriteSectors;
    FakeCdDrive drive(Disc{{DiscSectors}});
    auto output = FakeAudioOutput::recording(3 * Most);
    CdPlayback playback(drive, *output);
    std::string error;
    ASSERT_TRUE(playback.start(0, DiscSectors, error)) << error;
    auto written = [&] { return bytesWritten(*output); };
    ASSERT_TRUE(MciRig::eventually([&] { return written() == 3 * Most; }));
    for (std::size_t size : output->writeSizes())
        EXPECT_LT(size, Most + Chunk);

    const struct
    {
        std::size_t refill;
        std::vector<std::size_t> writes;
    } cases[] = {
        {75 * Sector, {75 * Sector}},                   // a second
        {Most, {Most}},                                 // the most gathered
        {Most + Frame, {Most + Frame}},                 // a frame more rides along
        {Most + Chunk - Frame, {Most + Chunk - Frame}}, // and so does a chunk less a frame
        {Most + Chunk, {Most, Chunk}},                  // a whole chunk more is a write of its own
    };
    std::size_t total = 3 * Most;
    std::size_t played = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refill);
        const std::size_t before = output->writeSizes().size();
        output->advance(c.refill / Frame);
        played += c.refill;
        total += c.refill;
        ASSERT_TRUE(MciRig::eventually([&] { return written() == total; }));
        const std::vector<std::size_t> sizes = output->writeSizes();
        EXPECT_EQ(std::vector<std::size_t>(sizes.begin() + static_cast<long>(before), sizes.end()),
                  c.writes);
    }
    const std::vector<std::uint8_t> heard = output->heard();
    ASSERT_EQ(heard.size(), played);
    EXPECT_TRUE(std::equal(heard.begin(), heard.end(), discBytes(0, DiscSectors).begin()));
    playback.stop();
}

// An output that lends room of its own gets the sectors read straight into
// it, a write per room, however the room's size splits the sectors: a
// frame, a frame either side of a sector, a sector, and 64 KiB. Silence for
// an unreadable sector and the end where the audio stops short fall inside
// such writes.
TEST(CdPlayback, SectorsAreReadIntoTheRoomTheOutputLendsWhateverItsSize)
{
    for (const std::size_t room : {4u, 2348u, 2352u, 2356u, 65472u}) {
        SCOPED_TRACE(room);
        FakeCdDrive drive(Disc{{40}});
        drive.makeUnreadable(20);
        drive.endAudioAt(33, "its data file ends early");
        auto output = FakeAudioOutput::recording();
        output->lendRoom(room);
        CdPlayback playback(drive, *output);
        std::string error;
        ASSERT_TRUE(playback.start(0, 40, error)) << error;
        output->advance(40 * FramesPerSector);
        playback.waitFinished();

        std::vector<std::uint8_t> expected = discBytes(0, 33);
        std::fill(expected.begin() + 20 * 2352, expected.begin() + 21 * 2352, 0);
        EXPECT_EQ(output->heard(), expected);
        EXPECT_EQ(output->writesFromElsewhere(), 0);
        const std::vector<std::size_t> sizes = output->writeSizes();
        EXPECT_LE(*std::max_element(sizes.begin(), sizes.end()), room);
        const CdPlayback::Status status = playback.status();
        EXPECT_FALSE(status.active);
        EXPECT_EQ(status.position, 33);
        EXPECT_EQ(status.failure, "its data file ends early");
    }
}

TEST(CdPlayback, PauseAndResumeDoNotSkip)
{
    MciRig rig(threeTracks);
    rig.openAsTheProgramDoes();
    rig.ask("play cd from 2");
    rig.audio->advance(30 * FramesPerSector);
    rig.ask("pause cd");
    EXPECT_EQ(rig.ask("status cd mode"), "paused");
    rig.audio->advance(30 * FramesPerSector); // a paused stream plays nothing
    EXPECT_EQ(rig.ask("status cd position"), "02:00:00:30");
    rig.ask("resume cd");
    EXPECT_EQ(rig.ask("status cd mode"), "playing");
    rig.audio->advance(20 * FramesPerSector);
    EXPECT_EQ(rig.ask("status cd position"), "02:00:00:50");
    EXPECT_EQ(rig.audio->heard(), discBytes(150, 200));
    // Play while paused goes on from the same place too.
    rig.ask("pause cd");
    rig.ask("play cd");
    rig.audio->advance(5 * FramesPerSector);
    EXPECT_EQ(rig.ask("status cd position"), "02:00:00:55");
    EXPECT_EQ(rig.audio->starts(), 1);
}

TEST(CdPlayback, StopAndSeekWhilePlaying)
{
    MciRig rig(threeTracks);
    rig.openAsTheProgramDoes();
    rig.ask("play cd from 3");
    rig.audio->advance(80 * FramesPerSector);
    rig.ask("stop cd wait");
    EXPECT_EQ(rig.ask("status cd mode"), "stopped");
    EXPECT_EQ(rig.ask("status cd position"), "03:00:01:05");

    // The stop button's sequence: stop, then back to the start of the track.
    rig.ask("play cd");
    rig.audio->advance(10 * FramesPerSector);
    EXPECT_EQ(rig.ask("status cd position"), "03:00:01:15");
    rig.ask("seek cd to 3");
    EXPECT_EQ(rig.ask("status cd mode"), "stopped");
    EXPECT_EQ(rig.ask("status cd position"), "03:00:00:00");

    // Seek while playing stops there; play then starts from it.
    rig.ask("play cd from 1");
    rig.audio->advance(10 * FramesPerSector);
    rig.ask("seek cd to 2:0:1");
    EXPECT_EQ(rig.ask("status cd mode"), "stopped");
    EXPECT_EQ(rig.ask("status cd position"), "02:00:01:00");
    rig.ask("play cd");
    rig.audio->advance(3 * FramesPerSector);
    EXPECT_EQ(rig.ask("status cd position"), "02:00:01:03");
    EXPECT_EQ(rig.audio->heard(), discBytes(225, 228));

    // Play from another track while playing switches at once.
    rig.ask("play cd from 1");
    rig.audio->advance(2 * FramesPerSector);
    EXPECT_EQ(rig.ask("status cd position"), "01:00:00:02");
}

TEST(CdPlayback, PlayingPastTheLastTrackStopsAtTheEnd)
{
    MciRig rig(Disc{{40}, {30}});
    rig.openAsTheProgramDoes();
    rig.ask("play cd from 2");
    rig.audio->advance(1000 * FramesPerSector);
    EXPECT_TRUE(MciRig::eventually([&] { return rig.ask("status cd mode") == "stopped"; }));
    EXPECT_EQ(rig.ask("status cd position"), "02:00:00:30");
    EXPECT_EQ(rig.audio->heard(), discBytes(40, 70));
    // From the end, play starts the disc again.
    rig.ask("play cd");
    rig.audio->advance(FramesPerSector);
    EXPECT_EQ(rig.ask("status cd position"), "01:00:00:01");
}

TEST(CdPlayback, PlayToStopsThere)
{
    MciRig rig(threeTracks);
    rig.openAsTheProgramDoes();
    rig.ask("play cd from 1:0:1 to 2:0:0:10");
    rig.audio->advance(1000 * FramesPerSector);
    EXPECT_TRUE(MciRig::eventually([&] { return rig.ask("status cd mode") == "stopped"; }));
    EXPECT_EQ(rig.ask("status cd position"), "02:00:00:10");
    EXPECT_EQ(rig.audio->heard(), discBytes(75, 160));
}

TEST(CdPlayback, PlayWaitReturnsOnceTheRangeHasBeenPlayed)
{
    MciRig rig(Disc{{40}, {30}});
    rig.openAsTheProgramDoes();
    std::thread listener([&] {
        while (rig.audio->heard().size() < 30 * CdDrive::SectorBytes)
            rig.audio->advance(FramesPerSector);
    });
    rig.ask("play cd from 2 wait");
    listener.join();
    EXPECT_EQ(rig.ask("status cd mode"), "stopped");
    EXPECT_EQ(rig.ask("status cd position"), "02:00:00:30");
}

TEST(CdPlayback, UnreadableSectorsPlayAsSilence)
{
    MciRig rig(Disc{{40}});
    rig.openAsTheProgramDoes();
    // Past the first chunk read, so the read buffer holds earlier audio.
    rig.drive->makeUnreadable(20);
    rig.drive->makeUnreadable(21);
    rig.ask("play cd from 1");
    rig.audio->advance(40 * FramesPerSector);
    EXPECT_TRUE(MciRig::eventually([&] { return rig.ask("status cd mode") == "stopped"; }));
    std::vector<std::uint8_t> expected = discBytes(0, 40);
    std::fill(expected.begin() + 20 * 2352, expected.begin() + 22 * 2352, 0);
    EXPECT_EQ(rig.audio->heard(), expected);
}

TEST(CdPlayback, AudioThatEndsShortStopsPlayingThereAndSaysWhy)
{
    MciRig rig(Disc{{40}, {60}});
    rig.openAsTheProgramDoes();
    // Inside the second chunk read, so the sectors before it are heard.
    rig.drive->endAudioAt(40 + 17, "its data file b.flac ends early");
    rig.ask("play cd from 2");
    rig.audio->advance(100 * FramesPerSector);
    EXPECT_TRUE(MciRig::eventually([&] { return rig.ask("status cd mode") == "stopped"; }));
    EXPECT_EQ(rig.ask("status cd position"), "02:00:00:17");
    EXPECT_EQ(rig.audio->heard(), discBytes(40, 57));

    // Playing on from there says why instead of playing silence.
    const std::uint32_t code = rig.send("play cd");
    EXPECT_EQ(code, static_cast<std::uint32_t>(MciError::HardwareError));
    EXPECT_NE(rig.mci->errorString(code).find("b.flac ends early"), std::string::npos)
        << rig.mci->errorString(code);
    EXPECT_EQ(rig.ask("status cd mode"), "stopped");
    // A seek elsewhere plays again; "play wait" that meets the end says so.
    rig.ask("seek cd to 1");
    rig.ask("play cd");
    rig.audio->advance(FramesPerSector);
    EXPECT_EQ(rig.ask("status cd mode"), "playing");
    rig.ask("stop cd wait");
    std::atomic<bool> returned = false;
    std::thread listener([&] {
        while (!returned)
            rig.audio->advance(FramesPerSector);
    });
    const std::uint32_t waited = rig.send("play cd from 2 wait");
    returned = true;
    listener.join();
    EXPECT_EQ(waited, static_cast<std::uint32_t>(MciError::HardwareError));
    EXPECT_EQ(rig.ask("status cd position"), "02:00:00:17");
}

TEST(CdPlayback, DiscTakenOutWhilePlayingStops)
{
    MciRig rig(threeTracks);
    rig.openAsTheProgramDoes();
    rig.ask("play cd from 3");
    rig.audio->advance(10 * FramesPerSector);
    rig.ask("set cd door open");
    EXPECT_EQ(rig.ask("status cd mode"), "open");
    rig.ask("set cd door closed");
    rig.ask("play cd from 3");
    rig.drive->takeOut();
    EXPECT_EQ(rig.ask("status cd mode"), "not ready");
    EXPECT_EQ(rig.ask("status cd media present"), "false");
}

TEST(CdPlayback, WithoutSoundOutputOnlyPlayFails)
{
    MciRig rig(threeTracks);
    rig.openAsTheProgramDoes();
    rig.audio->makeUnavailable();
    const std::uint32_t code = rig.send("play cd");
    EXPECT_EQ(code, static_cast<std::uint32_t>(MciError::NoAudioOutput));
    EXPECT_NE(rig.mci->errorString(code).find("Connection refused"), std::string::npos);
    EXPECT_EQ(rig.ask("status cd mode"), "stopped");
    rig.ask("seek cd to 2");
    EXPECT_EQ(rig.ask("status cd position"), "02:00:00:00");
    rig.ask("set cd door open");
    EXPECT_EQ(rig.ask("status cd mode"), "open");
}

TEST(CdPlayback, ClosingTheDeviceWhilePlayingEndsThePlayback)
{
    MciRig rig(threeTracks);
    rig.openAsTheProgramDoes();
    rig.ask("play cd from 3");
    rig.audio->advance(FramesPerSector);
    rig.ask("close cd");
    rig.openAsTheProgramDoes();
    EXPECT_EQ(rig.ask("status cd mode"), "stopped");
}

} // namespace
