#include "platform/media/sound/LazyAudioOutput.h"

#include "FakeAudioOutput.h"

#include <gtest/gtest.h>

// An output made at its first start: before that it makes nothing and
// answers as an output that never started; then it hands the made one what
// was asked of it meanwhile, and forwards everything.

namespace {

// Makes the fake output it is given, once, counting the attempts.
struct Maker
{
    std::unique_ptr<FakeAudioOutput> output = FakeAudioOutput::instant();
    FakeAudioOutput* made = output.get();
    int calls = 0;
    std::string failure; // fail with this while not empty

    LazyAudioOutput::Maker make()
    {
        return [this](std::string& error) -> std::unique_ptr<AudioOutput> {
            ++calls;
            if (!failure.empty()) {
                error = failure;
                return nullptr;
            }
            return std::move(output);
        };
    }
};

TEST(LazyAudioOutput, MakesNothingBeforeTheFirstStartAndAnswersAsNeverStarted)
{
    Maker maker;
    LazyAudioOutput lazy(maker.make());
    const std::uint8_t bytes[4] = {};

    lazy.setMediaName("Quillbay - track 1");
    lazy.setVolume(0.25);
    lazy.setPaused(true);
    lazy.wake();
    lazy.stop();

    EXPECT_EQ(lazy.volume(), 0.25);
    EXPECT_EQ(lazy.playedFrames(), 0u);
    EXPECT_EQ(lazy.waitWritable(), -1);
    EXPECT_FALSE(lazy.write(bytes, sizeof bytes));
    EXPECT_FALSE(lazy.drain());
    EXPECT_EQ(maker.calls, 0);
}

TEST(LazyAudioOutput, TheFirstStartMakesTheOutputOnceAndGivesItWhatWasAsked)
{
    Maker maker;
    LazyAudioOutput lazy(maker.make());
    lazy.setMediaName("Quillbay - track 1");
    lazy.setMediaName("Quillbay - track 2");
    lazy.setVolume(0.25);

    std::string error;
    ASSERT_TRUE(lazy.start(error)) << error;
    EXPECT_EQ(maker.made->mediaNames(), std::vector<std::string>{"Quillbay - track 2"});
    EXPECT_EQ(maker.made->volume(), 0.25);

    const std::uint8_t sector[2352] = {};
    ASSERT_TRUE(lazy.write(sector, sizeof sector));
    EXPECT_EQ(lazy.playedFrames(), 588u);
    lazy.setMediaName("Quillbay - track 3");
    EXPECT_EQ(maker.made->mediaNames().back(), "Quillbay - track 3");
    maker.made->setVolume(0.5); // as a mixer would
    EXPECT_EQ(lazy.volume(), 0.5);

    ASSERT_TRUE(lazy.start(error)) << error;
    EXPECT_EQ(maker.calls, 1);
    EXPECT_EQ(maker.made->starts(), 2);
}

// The sound server restores the volume the user last gave the program; only
// a volume the program was asked for may replace it.
TEST(LazyAudioOutput, AVolumeNeverAskedForIsNotGivenToTheOutput)
{
    Maker maker;
    maker.made->setVolume(0.75);
    LazyAudioOutput lazy(maker.make());

    std::string error;
    ASSERT_TRUE(lazy.start(error)) << error;
    EXPECT_EQ(lazy.volume(), 0.75);
}

TEST(LazyAudioOutput, AStartThatCannotMakeTheOutputFailsWithTheReasonAndTheNextTriesAgain)
{
    Maker maker;
    maker.failure = "the sound output cannot be loaded: no such file";
    LazyAudioOutput lazy(maker.make());

    std::string error;
    EXPECT_FALSE(lazy.start(error));
    EXPECT_EQ(error, maker.failure);
    EXPECT_EQ(lazy.playedFrames(), 0u);

    maker.failure.clear();
    EXPECT_TRUE(lazy.start(error)) << error;
    EXPECT_EQ(maker.calls, 2);
    EXPECT_EQ(maker.made->starts(), 1);
}

} // namespace
