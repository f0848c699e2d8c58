/*
 * Forwards calls to an output that start() makes through m_make when there is none yet. Until then
 * calls get fixed answers, except that a name or volume is stored under m_mutex. Making the output
 * hands these over before m_made publishes the pointer, which other calls then read without the
 * lock.
 */
#include "platform/media/sound/LazyAudioOutput.h"

LazyAudioOutput::LazyAudioOutput(Maker make) : m_make(std::move(make)) {}

LazyAudioOutput::~LazyAudioOutput() = default;

AudioOutput* LazyAudioOutput::make(std::string& error)
{
    // Held across m_make, so two starts at once make one output and no setter slips in between the
    // handover and the publishing.
    const std::lock_guard lock(m_mutex);
    if (AudioOutput* output = made())
        return output;
    std::unique_ptr<AudioOutput> output = m_make(error);
    if (!output)
        return nullptr;
    if (!m_mediaName.empty())
        output->setMediaName(m_mediaName);
    // Without a request the output keeps its own volume instead of being forced to 1.0.
    if (m_volumeAsked)
        output->setVolume(m_volume);
    m_output = std::move(output);
    m_made.store(m_output.get(), std::memory_order_release);
    return m_output.get();
}

bool LazyAudioOutput::start(std::string& error)
{
    AudioOutput* output = make(error);
    return output && output->start(error);
}

void LazyAudioOutput::stop()
{
    if (AudioOutput* output = made())
        output->stop();
}

long LazyAudioOutput::waitWritable()
{
    AudioOutput* output = made();
    // -1 reads as a failed stream; 0 would mean woken.
    return output ? output->waitWritable() : -1;
}

std::uint8_t* LazyAudioOutput::writeBuffer(std::size_t& bytes)
{
    AudioOutput* output = made();
    return output ? output->writeBuffer(bytes) : nullptr;
}

bool LazyAudioOutput::write(const std::uint8_t* data, std::size_t bytes)
{
    AudioOutput* output = made();
    return output && output->write(data, bytes);
}

bool LazyAudioOutput::drain()
{
    AudioOutput* output = made();
    return output && output->drain();
}

void LazyAudioOutput::wake()
{
    if (AudioOutput* output = made())
        output->wake();
}

void LazyAudioOutput::setPaused(bool paused)
{
    if (AudioOutput* output = made())
        output->setPaused(paused);
}

std::uint64_t LazyAudioOutput::playedFrames()
{
    AudioOutput* output = made();
    return output ? output->playedFrames() : 0;
}

void LazyAudioOutput::setMediaName(const std::string& name)
{
    std::unique_lock lock(m_mutex);
    // Checked under the lock: either make() has yet to run and will pass the stored name on, or
    // the output is already visible here.
    if (AudioOutput* output = made()) {
        lock.unlock();
        output->setMediaName(name);
        return;
    }
    m_mediaName = name;
}

void LazyAudioOutput::setVolume(double volume)
{
    std::unique_lock lock(m_mutex);
    if (AudioOutput* output = made()) {
        // Released first, so a slow output does not hold up others needing m_mutex.
        lock.unlock();
        output->setVolume(volume);
        return;
    }
    m_volume = volume;
    m_volumeAsked = true;
}

double LazyAudioOutput::volume()
{
    if (AudioOutput* output = made())
        return output->volume();
    const std::lock_guard lock(m_mutex);
    return m_volume;
}
