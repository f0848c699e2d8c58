#include "platform/media/sound/ToneBeeper.h"

#include "platform/ProductName.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <pulse/simple.h>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
constexpr int ToneHz = 880;
constexpr int ToneMs = 70;
constexpr int PipMs = 125; // tone, then silence
constexpr int FadeMs = 5;  // soft edges, so the tone does not click

std::vector<std::int16_t> makePip()
{
    std::vector<std::int16_t> samples(SampleRate * PipMs / 1000, 0);
    const int toneSamples = SampleRate * ToneMs / 1000;
    const int fadeSamples = SampleRate * FadeMs / 1000;
    for (int i = 0; i < toneSamples; ++i) {
        const double edge =
            std::min({1.0, double(i) / fadeSamples, double(toneSamples - i) / fadeSamples});
        const double wave = std::sin(2 * std::numbers::pi * ToneHz * i / SampleRate);
        samples[i] = static_cast<std::int16_t>(std::lround(0.4 * 32767 * edge * wave));
    }
    return samples;
}

pa_simple* openStream()
{
    const pa_sample_spec sampleFormat{PA_SAMPLE_S16LE, SampleRate, 1};
    int error = 0;
    return pa_simple_new(nullptr, ProductName, PA_STREAM_PLAYBACK, nullptr, "Beep", &sampleFormat,
                         nullptr, nullptr, &error);
}

} // namespace

ToneBeeper::ToneBeeper() : m_worker([this] { run(); }) {}

ToneBeeper::~ToneBeeper()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

void ToneBeeper::beep()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_pending >= MaxPendingPips)
            return;
        ++m_pending;
    }
    m_wake.notify_one();
}

void ToneBeeper::run()
{
    const std::vector<std::int16_t> pip = makePip();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_pending > 0; });
        if (m_stop)
            return;
        // A stream lives for one series of pips; between series the sound
        // server may let the output sleep. Without a server the pips are
        // dropped.
        lock.unlock();
        pa_simple* stream = openStream();
        lock.lock();
        while (m_pending > 0 && !m_stop) {
            --m_pending;
            lock.unlock();
            int error = 0;
            if (stream &&
                pa_simple_write(stream, pip.data(), pip.size() * sizeof(pip[0]), &error) < 0) {
                pa_simple_free(stream);
                stream = nullptr;
            }
            lock.lock();
        }
        if (stream) {
            lock.unlock();
            int error = 0;
            pa_simple_drain(stream, &error);
            pa_simple_free(stream);
            lock.lock();
        }
    }
}
