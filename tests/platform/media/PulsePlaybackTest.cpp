#include "AskService.h"
#include "MadeDiscImage.h"
#include "PrivateSoundServer.h"
#include "ScopedVariable.h"
#include "platform/media/SystemMediaService.h"
#include "platform/media/sound/PulseAudioOutput.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <pulse/error.h>
#include <pulse/simple.h>

namespace {

// A disc made by the project's image tool: track 1 a 400 Hz tone, track 2
// a 500 Hz tone, track 3 a 700 Hz tone; a raw bin, or with options (such as
// "--format flac") as rippers write it.
class ToneDisc
{
public:
    explicit ToneDisc(const std::string& options = "")
    {
        cue = m_image.make("tones.cue", "--tones 400,500,700 " + options, "2 6 2");
        made = !cue.empty();
    }

    std::string cue;
    bool made = false;

private:
    MadeDiscImage m_image;
};

// Seconds into the track, from a tmsf position reply.
double secondsIn(const std::string& position)
{
    return std::stoi(position.substr(3, 2)) * 60 + std::stoi(position.substr(6, 2)) +
           std::stoi(position.substr(9, 2)) / 75.0;
}

// The frequency of the loud part of a recording of left-channel samples,
// from its zero crossings.
double toneFrequency(const std::vector<std::int16_t>& left, int& loudSamples)
{
    std::size_t first = 0;
    while (first < left.size() && std::abs(left[first]) < 2000)
        ++first;
    std::size_t last = left.size();
    while (last > first && std::abs(left[last - 1]) < 2000)
        --last;
    loudSamples = static_cast<int>(last - first);
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i)
        if ((left[i - 1] < 0) != (left[i] < 0))
            ++crossings;
    return loudSamples > 0 ? crossings / 2.0 * 44100.0 / loudSamples : 0.0;
}

// The tone disc played through a sound server of the test's own, as a raw
// bin and as one FLAC file.
class PulsePlayback : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running()) << "pulseaudio could not be started";
        ASSERT_TRUE(disc.made);
    }

    PrivateSoundServer server;
    ToneDisc disc{GetParam()};
    const ScopedVariable pulse{"PULSE_SERVER", server.address()};
    const ScopedVariable cd{"QUILLBAY_CD", disc.cue};
};

TEST_P(PulsePlayback, PlayFromTrackTwoIsHeardAsTrackTwosTone)
{
    int error = 0;
    const pa_sample_spec sampleFormat{PA_SAMPLE_S16LE, 44100, 2};
    pa_simple* recorder = pa_simple_new(nullptr, "test", PA_STREAM_RECORD, "qbnull.monitor",
                                        "monitor", &sampleFormat, nullptr, nullptr, &error);
    ASSERT_TRUE(recorder) << pa_strerror(error);

    const auto service = createSystemMediaService();
    ask(*service, "open cdaudio alias cd wait shareable");
    ask(*service, "set cd time format tmsf wait");
    const auto played = std::chrono::steady_clock::now();
    ask(*service, "play cd from 2");

    // Two seconds of what the sink played.
    std::vector<std::int16_t> frames(2 * 44100 * 2);
    ASSERT_EQ(pa_simple_read(recorder, frames.data(), frames.size() * 2, &error), 0)
        << pa_strerror(error);
    const std::string position = ask(*service, "status cd position");
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - played).count();
    EXPECT_EQ(ask(*service, "status cd mode"), "playing");

    std::vector<std::int16_t> left;
    for (std::size_t i = 0; i < frames.size(); i += 2)
        left.push_back(frames[i]);
    int loud = 0;
    const double frequency = toneFrequency(left, loud);
    EXPECT_GT(loud, 44100 / 2) << "less than half a second of the tone was heard";
    EXPECT_NEAR(frequency, 500.0, 10.0);

    // The position counts what has been played: at least the tone recorded
    // from the sink, and never more than the time since play started.
    EXPECT_EQ(position.substr(0, 2), "02") << position;
    EXPECT_GE(secondsIn(position), loud / 44100.0 - 0.3) << position;
    EXPECT_LE(secondsIn(position), elapsed + 0.05) << position;

    // Paused, the position holds; resumed, it moves on.
    ask(*service, "pause cd");
    const std::string paused = ask(*service, "status cd position");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ask(*service, "status cd position"), paused);
    EXPECT_EQ(ask(*service, "status cd mode"), "paused");
    ask(*service, "resume cd");
    bool moved = false;
    for (int i = 0; i < 300 && !moved; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        moved = ask(*service, "status cd position") != paused;
    }
    EXPECT_TRUE(moved);

    ask(*service, "stop cd wait");
    EXPECT_EQ(ask(*service, "status cd mode"), "stopped");
    const std::string stopped = ask(*service, "status cd position");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ask(*service, "status cd position"), stopped);
    pa_simple_free(recorder);
}

TEST_P(PulsePlayback, PlayingToTheEndOfTheDiscLeavesItStopped)
{
    const auto service = createSystemMediaService();
    ask(*service, "open cdaudio alias cd wait shareable");
    ask(*service, "set cd time format tmsf wait");
    ask(*service, "play cd from 3:0:1 wait");
    EXPECT_EQ(ask(*service, "status cd mode"), "stopped");
    EXPECT_EQ(ask(*service, "status cd position"), "03:00:02:00");
}

INSTANTIATE_TEST_SUITE_P(Images, PulsePlayback, testing::Values("", "--format flac"));

TEST(PulsePlaybackWithoutServer, PlayFailsAndTheRestWorks)
{
    ToneDisc disc;
    ASSERT_TRUE(disc.made);
    const ScopedVariable pulse("PULSE_SERVER", "unix:/nonexistent/qb-no-server");
    const ScopedVariable cd("QUILLBAY_CD", disc.cue);

    const auto service = createSystemMediaService();
    ask(*service, "open cdaudio alias cd wait shareable");
    ask(*service, "set cd time format tmsf wait");
    const std::uint32_t code = service->sendString("play cd", nullptr, 0);
    EXPECT_NE(code, 0u);
    EXPECT_NE(service->errorString(code).find("sound"), std::string::npos)
        << service->errorString(code);
    ask(*service, "seek cd to 2");
    EXPECT_EQ(ask(*service, "status cd position"), "02:00:00:00");
    EXPECT_EQ(ask(*service, "status cd mode"), "stopped");
}

// The server keeps the buffer the output asks for and asks for data a whole
// refill at a time (which is what keeps the program's wake-ups few): a new
// stream takes the whole target at once, and the next request waits until
// a refill's worth of room is free.
TEST(PulseAudioOutput, TheServerAsksForWholeRefills)
{
    PrivateSoundServer server;
    ASSERT_TRUE(server.running()) << "pulseaudio could not be started";
    const ScopedVariable pulse{"PULSE_SERVER", server.address()};
    PulseAudioOutput output;
    std::string error;
    ASSERT_TRUE(output.start(error)) << error;

    const long first = output.waitWritable();
    ASSERT_GE(first, static_cast<long>(PulseAudioOutput::TargetBytes));
    std::vector<std::uint8_t> silence(static_cast<std::size_t>(first));
    ASSERT_TRUE(output.write(silence.data(), silence.size()));

    const long next = output.waitWritable();
    EXPECT_GE(next, static_cast<long>(PulseAudioOutput::RequestBytes));
    EXPECT_LT(next, static_cast<long>(PulseAudioOutput::TargetBytes));
    output.stop();
}

} // namespace
