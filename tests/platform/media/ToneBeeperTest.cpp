#include "platform/media/sound/ToneBeeper.h"

#include "PrivateSoundServer.h"

#include <QProcess>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int Rate = 44100;

// A recorder of the private server's null sink, and a stream of silence
// that keeps the sink running, since an idle sink gives its monitor nothing
// to record. Both are this test's own processes and end with it.
class SinkRecorder
{
public:
    explicit SinkRecorder(const std::string& server)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), QString::fromStdString(server));
        const QStringList stream{QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                                 QStringLiteral("--channels=1"),
                                 QStringLiteral("--rate=%1").arg(Rate),
                                 QStringLiteral("--latency-msec=20")};
        m_silence.setProcessEnvironment(env);
        m_silence.setStandardInputFile(QStringLiteral("/dev/zero"));
        m_silence.start(QStringLiteral("pacat"), stream);
        m_silence.waitForStarted(5000);
        m_recorder.setProcessEnvironment(env);
        m_recorder.start(QStringLiteral("parec"),
                         QStringList{QStringLiteral("--device=qbnull.monitor")} + stream);
        m_recorder.waitForStarted(5000);
    }

    ~SinkRecorder()
    {
        for (QProcess* process : {&m_recorder, &m_silence}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    // The next samples recorded, as many as the given seconds hold (fewer
    // if the recorder stops delivering for ten seconds).
    std::vector<std::int16_t> record(double seconds)
    {
        const auto wanted = static_cast<qsizetype>(seconds * Rate) * 2;
        QByteArray bytes;
        while (bytes.size() < wanted && m_recorder.waitForReadyRead(10000))
            bytes += m_recorder.read(wanted - bytes.size());
        std::vector<std::int16_t> samples(bytes.size() / 2);
        if (!samples.empty())
            std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
        return samples;
    }

private:
    QProcess m_silence;
    QProcess m_recorder;
};

struct Pip
{
    std::size_t begin, end; // sample positions
    int crossings;          // zero crossings inside
};

// The runs of loud sound, split where it is quiet for more than 20 ms.
std::vector<Pip> pipsIn(const std::vector<std::int16_t>& samples)
{
    std::vector<Pip> pips;
    const std::size_t quietGap = Rate / 50;
    std::size_t lastLoud = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < 3000)
            continue;
        if (pips.empty() || i - lastLoud > quietGap)
            pips.push_back({i, i, 0});
        pips.back().end = i;
        lastLoud = i;
    }
    for (Pip& pip : pips)
        for (std::size_t i = pip.begin + 1; i <= pip.end; ++i)
            pip.crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return pips;
}

TEST(ToneBeeper, ABurstOfRequestsSoundsAsAboutASecondOfPips)
{
    PrivateSoundServer server;
    ASSERT_TRUE(server.running()) << "pulseaudio did not start";
    qputenv("PULSE_SERVER", QByteArray::fromStdString(server.address()));
    SinkRecorder sound(server.address());
    ASSERT_FALSE(sound.record(0.2).empty()) << "nothing recorded";

    std::vector<std::int16_t> samples;
    {
        ToneBeeper beeper;
        for (int i = 0; i < 886; ++i)
            beeper.beep();
        samples = sound.record(2.0);
    }
    qunsetenv("PULSE_SERVER");

    const std::vector<Pip> pips = pipsIn(samples);
    ASSERT_GE(pips.size(), std::size_t(ToneBeeper::MaxPendingPips));
    // Merged: at most a pip or two more than can wait, not 886.
    EXPECT_LE(pips.size(), std::size_t(ToneBeeper::MaxPendingPips + 2));
    const double seconds = double(pips.back().end - pips.front().begin) / Rate;
    EXPECT_GT(seconds, 0.8);
    EXPECT_LT(seconds, 1.4);
    for (const Pip& pip : pips) {
        const double hertz = pip.crossings / 2.0 / (double(pip.end - pip.begin) / Rate);
        EXPECT_NEAR(hertz, 880, 30);
    }
}

} // namespace
