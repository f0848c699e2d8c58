#include "platform/media/sound/PulseAudioOutput.h"

#include <algorithm>
#include <pulse/pulseaudio.h>

namespace {

// Holds the threaded main loop's lock for a scope.
class LoopLock
{
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : m_loop(loop)
    {
        pa_threaded_mainloop_lock(loop);
    }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* m_loop;
};

bool streamGood(pa_stream* stream)
{
    return stream && PA_STREAM_IS_GOOD(pa_stream_get_state(stream));
}

// Waits, with the loop locked, until a connection or a stream is ready (true)
// or has failed (false); its state callback signals the loop on each change.
template <typename Object, typename State>
bool waitUntilReady(pa_threaded_mainloop* loop, Object* object, State (*stateOf)(const Object*),
                    State ready, int (*good)(State))
{
    while (true) {
        const State state = stateOf(object);
        if (state == ready)
            return true;
        if (!good(state))
            return false;
        pa_threaded_mainloop_wait(loop);
    }
}

// A property list freed at the end of the scope.
class Properties
{
public:
    Properties() : m_list(pa_proplist_new()) {}
    ~Properties() { pa_proplist_free(m_list); }
    Properties(const Properties&) = delete;
    Properties& operator=(const Properties&) = delete;

    Properties& set(const char* key, const std::string& value)
    {
        pa_proplist_sets(m_list, key, value.c_str());
        return *this;
    }
    pa_proplist* get() const { return m_list; }

private:
    pa_proplist* m_list;
};

} // namespace

PulseAudioOutput::PulseAudioOutput() = default;

PulseAudioOutput::~PulseAudioOutput()
{
    if (!m_loop)
        return;
    {
        LoopLock lock(m_loop);
        destroyStream();
    }
    disconnect();
}

void PulseAudioOutput::contextStateChanged(pa_context*, void* self)
{
    pa_threaded_mainloop_signal(static_cast<PulseAudioOutput*>(self)->m_loop, 0);
}

void PulseAudioOutput::streamStateChanged(pa_stream*, void* self)
{
    pa_threaded_mainloop_signal(static_cast<PulseAudioOutput*>(self)->m_loop, 0);
}

void PulseAudioOutput::streamRequest(pa_stream*, std::size_t, void* self)
{
    pa_threaded_mainloop_signal(static_cast<PulseAudioOutput*>(self)->m_loop, 0);
}

void PulseAudioOutput::operationDone(pa_stream*, int, void* self)
{
    auto* output = static_cast<PulseAudioOutput*>(self);
    output->m_drained = true;
    pa_threaded_mainloop_signal(output->m_loop, 0);
}

void PulseAudioOutput::streamsChanged(pa_context*, int event, std::uint32_t index, void* self)
{
    auto* output = static_cast<PulseAudioOutput*>(self);
    const auto facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto type = event & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SINK_INPUT && type == PA_SUBSCRIPTION_EVENT_CHANGE &&
        streamGood(output->m_stream) && index == pa_stream_get_index(output->m_stream))
        output->askVolume();
}

void PulseAudioOutput::streamInfo(pa_context*, const pa_sink_input_info* info, int last, void* self)
{
    if (last || !info)
        return;
    auto* output = static_cast<PulseAudioOutput*>(self);
    output->m_volume = static_cast<double>(pa_cvolume_avg(&info->volume)) / PA_VOLUME_NORM;
}

// Called with the loop locked.
void PulseAudioOutput::askVolume()
{
    if (pa_operation* operation = pa_context_get_sink_input_info(
            m_context, pa_stream_get_index(m_stream), &PulseAudioOutput::streamInfo, this))
        pa_operation_unref(operation);
}

void PulseAudioOutput::timingUpdated(pa_stream*, int, void* self)
{
    auto* output = static_cast<PulseAudioOutput*>(self);
    output->m_timingUpdated = true;
    pa_threaded_mainloop_signal(output->m_loop, 0);
}

void PulseAudioOutput::timingArrived(pa_stream*, int, void* self)
{
    static_cast<PulseAudioOutput*>(self)->m_timingAsked = false;
}

// Called with the loop locked. Asks for the server's timing report without
// waiting for it; one at a time.
void PulseAudioOutput::askTiming()
{
    if (m_timingAsked)
        return;
    if (pa_operation* operation =
            pa_stream_update_timing_info(m_stream, &PulseAudioOutput::timingArrived, this)) {
        m_timingAsked = true;
        pa_operation_unref(operation);
    }
}

bool PulseAudioOutput::connect(std::string& error)
{
    if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY)
        return true;
    if (m_loop) {
        LoopLock lock(m_loop);
        destroyStream();
    }
    disconnect();
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0) {
        error = "the sound system's client library could not start";
        disconnect();
        return false;
    }
    LoopLock lock(m_loop);
    Properties application;
    application.set(PA_PROP_APPLICATION_NAME, ApplicationName)
        .set(PA_PROP_APPLICATION_ID, ApplicationId)
        .set(PA_PROP_APPLICATION_ICON_NAME, IconName);
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), ApplicationName,
                                             application.get());
    if (!m_context) {
        error = "the sound system's client library could not start";
        return false;
    }
    pa_context_set_state_callback(m_context, &PulseAudioOutput::contextStateChanged, this);
    // No autospawn: a desktop without a running sound server gets a clear
    // message instead of a server started behind its back.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        error = pa_strerror(pa_context_errno(m_context));
        return false;
    }
    if (!waitUntilReady(m_loop, m_context, pa_context_get_state, PA_CONTEXT_READY,
                        PA_CONTEXT_IS_GOOD)) {
        error = pa_strerror(pa_context_errno(m_context));
        return false;
    }
    pa_context_set_subscribe_callback(
        m_context,
        [](pa_context* context, pa_subscription_event_type_t event, std::uint32_t index,
           void* self) { streamsChanged(context, event, index, self); },
        this);
    if (pa_operation* operation =
            pa_context_subscribe(m_context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr))
        pa_operation_unref(operation);
    return true;
}

void PulseAudioOutput::disconnect()
{
    if (!m_loop)
        return;
    pa_threaded_mainloop_stop(m_loop);
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
}

// Called with the loop locked.
void PulseAudioOutput::destroyStream()
{
    if (!m_stream)
        return;
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    pa_stream_set_write_callback(m_stream, nullptr, nullptr);
    pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    m_stream = nullptr;
}

bool PulseAudioOutput::start(std::string& error)
{
    std::string reason;
    if (!connect(reason)) {
        error = reason;
        disconnect();
        return false;
    }
    LoopLock lock(m_loop);
    destroyStream();
    m_woken = false;
    m_drained = false;
    m_paused = false;
    m_timingAsked = false;
    m_playedBytes = 0;
    const pa_sample_spec sampleFormat{PA_SAMPLE_S16LE, SampleRate, 2};
    Properties media;
    media.set(PA_PROP_MEDIA_ROLE, "music").set(PA_PROP_MEDIA_NAME, m_mediaName);
    m_stream = pa_stream_new_with_proplist(m_context, m_mediaName.c_str(), &sampleFormat, nullptr,
                                           media.get());
    if (!m_stream) {
        error = pa_strerror(pa_context_errno(m_context));
        return false;
    }
    pa_stream_set_state_callback(m_stream, &PulseAudioOutput::streamStateChanged, this);
    pa_stream_set_write_callback(m_stream, &PulseAudioOutput::streamRequest, this);
    pa_buffer_attr attr{};
    attr.maxlength = MostBytes;
    attr.tlength = TargetBytes;
    attr.prebuf = StartBytes;
    attr.minreq = RequestBytes;
    attr.fragsize = static_cast<std::uint32_t>(-1);
    // Timing reports are asked for when they tell something new (after a
    // write, a resume, while the sink has not started), not every second and
    // a half as libpulse's automatic updates would: each of those wakes the
    // program twice.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY);
    pa_cvolume volume;
    pa_cvolume_set(&volume, sampleFormat.channels,
                   static_cast<pa_volume_t>(m_volume * PA_VOLUME_NORM));
    if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags,
                                   m_volumeAsked ? &volume : nullptr, nullptr) < 0) {
        error = pa_strerror(pa_context_errno(m_context));
        destroyStream();
        return false;
    }
    if (!waitUntilReady(m_loop, m_stream, pa_stream_get_state, PA_STREAM_READY,
                        PA_STREAM_IS_GOOD)) {
        error = pa_strerror(pa_context_errno(m_context));
        destroyStream();
        return false;
    }
    askVolume();
    return true;
}

void PulseAudioOutput::stop()
{
    if (!m_loop)
        return;
    LoopLock lock(m_loop);
    destroyStream();
    pa_threaded_mainloop_signal(m_loop, 0);
}

long PulseAudioOutput::waitWritable()
{
    if (!m_loop)
        return -1;
    LoopLock lock(m_loop);
    while (true) {
        if (m_woken) {
            m_woken = false;
            return 0;
        }
        if (!streamGood(m_stream))
            return -1;
        const std::size_t writable = pa_stream_writable_size(m_stream);
        if (writable == static_cast<std::size_t>(-1))
            return -1;
        if (writable > 0)
            return static_cast<long>(writable);
        pa_threaded_mainloop_wait(m_loop);
    }
}

std::uint8_t* PulseAudioOutput::writeBuffer(std::size_t& bytes)
{
    if (!m_loop || bytes == 0)
        return nullptr;
    LoopLock lock(m_loop);
    for (Lent& lent : m_lent) {
        if (lent.held)
            continue;
        if (!lent.bytes) {
            lent.output = this;
            lent.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(LentBytes);
        }
        bytes = std::min(bytes, LentBytes);
        return lent.bytes.get();
    }
    return nullptr;
}

void PulseAudioOutput::released(void* lent)
{
    static_cast<Lent*>(lent)->held = false;
}

bool PulseAudioOutput::write(const std::uint8_t* data, std::size_t bytes)
{
    if (!m_loop)
        return false;
    LoopLock lock(m_loop);
    if (!streamGood(m_stream))
        return false;
    Lent* lent = nullptr;
    for (Lent& candidate : m_lent)
        if (!candidate.held && candidate.bytes && data == candidate.bytes.get() &&
            bytes <= LentBytes)
            lent = &candidate;
    if (lent) {
        // libpulse calls released() when it is done with the room: from its
        // own thread once sent, or before this returns when it copies.
        lent->held = true;
        if (pa_stream_write_ext_free(m_stream, data, bytes, &PulseAudioOutput::released, lent, 0,
                                     PA_SEEK_RELATIVE) != 0) {
            lent->held = false;
            return false;
        }
    } else if (pa_stream_write(m_stream, data, bytes, nullptr, 0, PA_SEEK_RELATIVE) != 0) {
        return false;
    }
    // A report with the write that completes a refill (a refill can come
    // in several writes, a block each): sent with the data, it costs no
    // wake of its own, and it tells where the stream stands once it has
    // all it asked for.
    if (pa_stream_writable_size(m_stream) == 0)
        askTiming();
    return true;
}

bool PulseAudioOutput::drain()
{
    if (!m_loop)
        return false;
    LoopLock lock(m_loop);
    if (!streamGood(m_stream))
        return false;
    m_drained = false;
    pa_operation* operation = pa_stream_drain(m_stream, &PulseAudioOutput::operationDone, this);
    if (!operation)
        return false;
    bool drained = false;
    while (true) {
        if (m_drained) {
            drained = true;
            break;
        }
        if (m_woken) {
            m_woken = false;
            break;
        }
        if (!streamGood(m_stream))
            break;
        pa_threaded_mainloop_wait(m_loop);
    }
    if (!m_drained)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return drained;
}

void PulseAudioOutput::wake()
{
    if (!m_loop)
        return;
    LoopLock lock(m_loop);
    m_woken = true;
    pa_threaded_mainloop_signal(m_loop, 0);
}

void PulseAudioOutput::setPaused(bool paused)
{
    if (!m_loop)
        return;
    LoopLock lock(m_loop);
    if (!streamGood(m_stream))
        return;
    m_paused = paused;
    if (pa_operation* operation = pa_stream_cork(m_stream, paused ? 1 : 0, nullptr, nullptr))
        pa_operation_unref(operation);
    if (!paused) {
        // The report after the uncork says the stream plays on, and from
        // where.
        m_timingAsked = false;
        askTiming();
        return;
    }
    // The server's timing reports come with each write while playing, and
    // the played count stands still from the pause on; a report asked for
    // after the cork (the server answers in order) tells exactly where the
    // stream stopped, so the paused position is right at once.
    waitForTiming();
}

// Called with the loop locked, never on the loop's own thread. Asks for the
// server's timing report and waits for it, so that what is read next is the
// server's word as of now.
void PulseAudioOutput::waitForTiming()
{
    m_timingUpdated = false;
    pa_operation* update =
        pa_stream_update_timing_info(m_stream, &PulseAudioOutput::timingUpdated, this);
    if (!update)
        return;
    while (!m_timingUpdated && streamGood(m_stream) &&
           pa_operation_get_state(update) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(m_loop);
    pa_operation_unref(update);
}

std::uint64_t PulseAudioOutput::playedFrames()
{
    if (!m_loop)
        return 0;
    LoopLock lock(m_loop);
    if (!m_stream)
        return 0;
    // What the sink has taken from the stream, less what still waits in the
    // sink, moved on by the time since the server's report while playing.
    // libpulse's own interpolation runs on before the sink has started,
    // so it is not used.
    const pa_timing_info* timing = pa_stream_get_timing_info(m_stream);
    // Until the sink has started (a new stream filling up, one that ran dry)
    // a fresh report is waited for: the last one, taken with a write, may
    // be from before the start, and the next write can be six seconds away,
    // so the position would stand still while the sound plays.
    if ((!timing || !timing->playing) && !m_paused && streamGood(m_stream)) {
        waitForTiming();
        timing = pa_stream_get_timing_info(m_stream);
    }
    if (!timing)
        return m_playedBytes / FrameBytes;
    const pa_sample_spec* sampleFormat = pa_stream_get_sample_spec(m_stream);
    std::int64_t bytes =
        timing->read_index -
        static_cast<std::int64_t>(pa_usec_to_bytes(timing->sink_usec, sampleFormat));
    if (timing->playing && !m_paused) {
        const pa_usec_t age = pa_timeval_age(&timing->timestamp);
        bytes += static_cast<std::int64_t>(pa_usec_to_bytes(age, sampleFormat));
    }
    if (bytes > timing->write_index)
        bytes = timing->write_index;
    if (bytes > 0 && static_cast<std::uint64_t>(bytes) > m_playedBytes)
        m_playedBytes = static_cast<std::uint64_t>(bytes);
    return m_playedBytes / FrameBytes;
}

void PulseAudioOutput::setMediaName(const std::string& name)
{
    if (!m_loop) {
        m_mediaName = name;
        return;
    }
    LoopLock lock(m_loop);
    m_mediaName = name;
    if (!streamGood(m_stream))
        return;
    if (pa_operation* operation = pa_stream_set_name(m_stream, name.c_str(), nullptr, nullptr))
        pa_operation_unref(operation);
}

void PulseAudioOutput::setVolume(double volume)
{
    volume = std::clamp(volume, 0.0, 1.0);
    if (!m_loop) {
        m_volume = volume;
        m_volumeAsked = true;
        return;
    }
    LoopLock lock(m_loop);
    m_volume = volume;
    m_volumeAsked = true;
    if (!streamGood(m_stream))
        return;
    pa_cvolume levels;
    pa_cvolume_set(&levels, 2, static_cast<pa_volume_t>(volume * PA_VOLUME_NORM));
    if (pa_operation* operation = pa_context_set_sink_input_volume(
            m_context, pa_stream_get_index(m_stream), &levels, nullptr, nullptr))
        pa_operation_unref(operation);
}

double PulseAudioOutput::volume()
{
    if (!m_loop)
        return m_volume;
    LoopLock lock(m_loop);
    return m_volume;
}
