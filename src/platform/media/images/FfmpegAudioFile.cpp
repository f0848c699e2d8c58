#include "platform/media/images/FfmpegAudioFile.h"

#include "platform/media/images/CdAudioShape.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int IoBufferBytes = 64 * 1024;
// The longest run of left-out packets filled with silence; timestamps that
// jump further are taken as they are.
constexpr std::int64_t LongestHole = 10 * 44100;

// How far before a frame a lossy file is decoded from after a seek: more
// than the overlap of AAC's and Vorbis's longest blocks and Opus's 80 ms.
constexpr std::int64_t LossyPreroll = 8192;

// What reading a file to its end to find its length gives when it fails.
constexpr std::int64_t TooLong = -1;
constexpr std::int64_t Undecodable = -2;
constexpr std::int64_t NotRestartable = -3;

// FFmpeg writes its warnings to standard error; a damaged file is told to
// the user through the refusal instead.
void quietFfmpeg()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

bool isLossy(AVCodecID codec)
{
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec);
    // WavPack says both: it may be either, and is played as lossless.
    return descriptor && (descriptor->props & AV_CODEC_PROP_LOSSY) &&
           !(descriptor->props & AV_CODEC_PROP_LOSSLESS);
}

CdAudioShape shapeOf(const AVCodecContext& codec, const AVCodecParameters& parameters, int& shift)
{
    CdAudioShape shape;
    shape.rate = codec.sample_rate;
    shape.channels = codec.ch_layout.nb_channels;
    const bool lossy = isLossy(codec.codec_id);
    const int bits = parameters.bits_per_raw_sample > 0 ? parameters.bits_per_raw_sample
                                                        : codec.bits_per_raw_sample;
    shift = 0;
    switch (codec.sample_fmt) {
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S16P:
        shape.samples = lossy ? CdAudioShape::Samples::Lossy : CdAudioShape::Samples::Bits16;
        break;
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_FLTP:
        shape.samples = lossy ? CdAudioShape::Samples::Lossy : CdAudioShape::Samples::Floating;
        break;
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_S32P:
        // Samples of any depth are given at the top of 32 bits.
        if (bits > 0 && bits <= 16) {
            shape.samples = CdAudioShape::Samples::Bits16;
            shift = 16;
        } else {
            shape.samples =
                bits == 24 ? CdAudioShape::Samples::Bits24 : CdAudioShape::Samples::Bits32;
        }
        break;
    case AV_SAMPLE_FMT_U8:
    case AV_SAMPLE_FMT_U8P:
        shape.samples = CdAudioShape::Samples::Bits8;
        break;
    case AV_SAMPLE_FMT_DBL:
    case AV_SAMPLE_FMT_DBLP:
        shape.samples = CdAudioShape::Samples::Floating;
        break;
    default:
        break;
    }
    return shape;
}

std::int16_t fromFloat(float value)
{
    const float scaled = std::nearbyint(value * 32768.0f);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

// Sample i of channel c of a decoded frame, as 16 bits.
std::int16_t sampleOf(const AVFrame& frame, int c, int i, int shift)
{
    const bool planar = av_sample_fmt_is_planar(static_cast<AVSampleFormat>(frame.format));
    const int at = planar ? i : i * 2 + c;
    const std::uint8_t* data = frame.extended_data[planar ? c : 0];
    switch (frame.format) {
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S16P:
        return reinterpret_cast<const std::int16_t*>(data)[at];
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_S32P:
        return static_cast<std::int16_t>(reinterpret_cast<const std::int32_t*>(data)[at] >> shift);
    default:
        return fromFloat(reinterpret_cast<const float*>(data)[at]);
    }
}

} // namespace

int FfmpegAudioFile::readFile(void* self, std::uint8_t* buffer, int size)
{
    auto* file = static_cast<FfmpegAudioFile*>(self);
    for (;;) {
        const ssize_t n = ::pread(file->m_fd, buffer, static_cast<std::size_t>(size),
                                  static_cast<off_t>(file->m_offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return AVERROR(errno);
        if (n == 0)
            return AVERROR_EOF;
        file->m_offset += n;
        return static_cast<int>(n);
    }
}

std::int64_t FfmpegAudioFile::seekFile(void* self, std::int64_t offset, int whence)
{
    auto* file = static_cast<FfmpegAudioFile*>(self);
    struct stat info
    {
    };
    if ((whence == AVSEEK_SIZE || (whence & ~AVSEEK_FORCE) == SEEK_END) &&
        ::fstat(file->m_fd, &info) != 0)
        return AVERROR(errno);
    if (whence == AVSEEK_SIZE)
        return info.st_size;
    std::int64_t to = offset;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        to += file->m_offset;
        break;
    case SEEK_END:
        to += info.st_size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (to < 0)
        return AVERROR(EINVAL);
    file->m_offset = to;
    return to;
}

FfmpegAudioFile::~FfmpegAudioFile()
{
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
    if (m_io) {
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

std::unique_ptr<FfmpegAudioFile> FfmpegAudioFile::open(int fd, std::string& error)
{
    quietFfmpeg();
    std::unique_ptr<FfmpegAudioFile> file(new FfmpegAudioFile(fd));
    if (!file->setUp(error)) {
        file->m_fd = -1;
        return nullptr;
    }
    return file;
}

bool FfmpegAudioFile::setUp(std::string& error)
{
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(IoBufferBytes));
    m_io = buffer
               ? avio_alloc_context(buffer, IoBufferBytes, 0, this, &readFile, nullptr, &seekFile)
               : nullptr;
    m_format = avformat_alloc_context();
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!m_io) {
        av_free(buffer);
        error = "cannot be decoded: there is not enough memory";
        return false;
    }
    if (!m_format || !m_packet || !m_frame) {
        error = "cannot be decoded: there is not enough memory";
        return false;
    }
    m_format->pb = m_io;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&m_format, nullptr, nullptr, nullptr) < 0) {
        // avformat_open_input frees the context when it fails.
        error = "cannot be decoded: it is no audio file of a kind this player reads";
        return false;
    }
    const AVCodec* decoder = nullptr;
    m_stream = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (m_stream < 0 || m_format->streams[m_stream]->codecpar->sample_rate <= 0) {
        // Some containers only tell what they hold once packets are read.
        if (avformat_find_stream_info(m_format, nullptr) >= 0)
            m_stream = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    }
    if (m_stream == AVERROR_DECODER_NOT_FOUND) {
        error = "cannot be decoded: no decoder for its kind of audio is installed";
        return false;
    }
    if (m_stream < 0) {
        error = "cannot be decoded: it holds no audio";
        return false;
    }
    const AVStream& stream = *m_format->streams[m_stream];
    m_codec = avcodec_alloc_context3(decoder);
    if (!m_codec || avcodec_parameters_to_context(m_codec, stream.codecpar) < 0 ||
        avcodec_open2(m_codec, decoder, nullptr) < 0) {
        error = "cannot be decoded: its audio is damaged or of a kind that cannot be read";
        return false;
    }
    m_rate = m_codec->sample_rate;
    m_lossy = isLossy(m_codec->codec_id);
    m_firstStamp = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
    const bool probe = m_codec->sample_fmt == AV_SAMPLE_FMT_NONE && m_rate > 0;
    // Some decoders (WavPack's) learn their sample format from the first
    // block: decode it first.
    if (probe && !decodeNext()) {
        error = "cannot be decoded: its audio is damaged";
        return false;
    }
    error = shapeOf(*m_codec, *stream.codecpar, m_shift).whyNotPlayable();
    if (!error.empty())
        return false;
    // The block decoded is kept as the file's first, unless it was taken in
    // before its samples' shift was known or does not say where it lies.
    if (probe && (m_shift != 0 || m_pendingStart != 0) && !restartAt(m_firstStamp, 0)) {
        error = "cannot be decoded: it cannot be read again from its start";
        return false;
    }

    // A length guessed from the bit rate is no length: then, and when none
    // is recorded, the file is read to its end.
    const bool recorded = stream.duration != AV_NOPTS_VALUE && stream.duration > 0 &&
                          m_format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE;
    m_frames = recorded ? av_rescale_q(stream.duration, stream.time_base, AVRational{1, m_rate})
                        : framesByReading();
    if (m_frames == NotRestartable || m_frames == Undecodable) {
        error = m_frames == Undecodable
                    ? "cannot be decoded: its audio is damaged"
                    : "cannot be decoded: it cannot be read again from its start";
        return false;
    }
    if (m_frames < 0 || m_frames > LongestFrames) {
        error = "lasts longer than 100 minutes, more than a CD holds";
        return false;
    }
    if (m_pending.empty())
        m_cursor = 0;
    m_next = 0;
    return true;
}

void FfmpegAudioFile::keepDecoded(std::int64_t start)
{
    const int count = m_frame->nb_samples;
    // A packet the decoder refused leaves a hole before this frame; it is
    // kept as silence so that later frames stay where they belong.
    const std::int64_t gap = start >= 0 && m_cursor >= 0 ? start - m_cursor : 0;
    const std::int64_t hole = gap > 0 && gap <= LongestHole ? gap : 0;
    m_pending.assign(static_cast<std::size_t>((hole + count) * 2), 0);
    std::int16_t* out = m_pending.data() + hole * 2;
    for (int i = 0; i < count; ++i) {
        out[i * 2] = sampleOf(*m_frame, 0, i, m_shift);
        out[i * 2 + 1] = sampleOf(*m_frame, 1, i, m_shift);
    }
    m_pendingStart = start >= 0 ? start - hole : m_cursor;
    m_pendingUsed = 0;
    m_cursor = m_pendingStart >= 0 ? m_pendingStart + hole + count : -1;
}

bool FfmpegAudioFile::decodeNext()
{
    const AVStream& stream = *m_format->streams[m_stream];
    for (;;) {
        int result = avcodec_receive_frame(m_codec, m_frame);
        if (result == 0) {
            const std::int64_t stamp = m_frame->best_effort_timestamp;
            const std::int64_t start =
                stamp == AV_NOPTS_VALUE
                    ? -1
                    : av_rescale_q(stamp - m_firstStamp, stream.time_base, AVRational{1, m_rate});
            const bool empty = m_frame->nb_samples <= 0;
            if (!empty)
                keepDecoded(start);
            av_frame_unref(m_frame);
            if (empty)
                continue;
            return true;
        }
        if (result == AVERROR_EOF) {
            m_atEnd = true;
            return false;
        }
        if (result != AVERROR(EAGAIN))
            return false;
        if (m_drained) {
            m_atEnd = true;
            return false;
        }
        if (!m_packetWaiting) {
            // The file is read through pread, so a failure here is the
            // demuxer meeting the end of the data, cut short or not.
            if (av_read_frame(m_format, m_packet) < 0) {
                avcodec_send_packet(m_codec, nullptr);
                m_drained = true;
                continue;
            }
            if (m_packet->stream_index != m_stream) {
                av_packet_unref(m_packet);
                continue;
            }
        }
        result = avcodec_send_packet(m_codec, m_packet);
        m_packetWaiting = result == AVERROR(EAGAIN);
        if (!m_packetWaiting)
            av_packet_unref(m_packet);
        // A damaged packet is left out; the next one decodes on.
    }
}

bool FfmpegAudioFile::restartAt(std::int64_t timestamp, std::int64_t knownFrame)
{
    if (av_seek_frame(m_format, m_stream, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(m_codec);
    if (m_packetWaiting)
        av_packet_unref(m_packet);
    m_packetWaiting = false;
    m_drained = false;
    m_atEnd = false;
    m_pending.clear();
    m_pendingUsed = 0;
    m_pendingStart = -1;
    m_cursor = knownFrame;
    return true;
}

bool FfmpegAudioFile::skipTo(std::int64_t frame)
{
    for (;;) {
        const auto decoded = static_cast<std::int64_t>(m_pending.size() / 2);
        if (m_pendingStart >= 0 && frame < m_pendingStart + decoded) {
            m_pendingUsed = static_cast<std::size_t>(frame - m_pendingStart);
            return true;
        }
        if (!decodeNext())
            return false;
        if (m_pendingStart < 0 || m_pendingStart > frame)
            return false;
    }
}

bool FfmpegAudioFile::seekTo(std::int64_t frame)
{
    const AVStream& stream = *m_format->streams[m_stream];
    // A lossy codec's frames overlap the one before (MDCT), so the first
    // decoded after a seek is not yet right: start that much earlier.
    const std::int64_t from = m_lossy ? std::max<std::int64_t>(0, frame - LossyPreroll) : frame;
    const std::int64_t stamp =
        m_firstStamp + av_rescale_q(from, AVRational{1, m_rate}, stream.time_base);
    if (restartAt(stamp, -1) && decodeNext() && m_pendingStart >= 0 && m_pendingStart <= frame &&
        skipTo(frame))
        return true;
    if (m_atEnd)
        return false;
    // The seek point gave no timestamp, or one after the frame: decode from
    // the start of the file, counting.
    return restartAt(m_firstStamp, 0) && skipTo(frame);
}

std::int64_t FfmpegAudioFile::framesByReading()
{
    m_cursor = 0;
    std::int64_t frames = 0;
    while (frames <= LongestFrames && decodeNext())
        frames = std::max(frames, m_cursor);
    if (frames > LongestFrames)
        return TooLong;
    if (!m_atEnd)
        return Undecodable;
    if (!restartAt(m_firstStamp, 0))
        return NotRestartable;
    return frames;
}

bool FfmpegAudioFile::read(std::int64_t frame, std::int64_t count, std::uint8_t* out)
{
    clearFailure();
    const std::int64_t inFile = std::clamp<std::int64_t>(m_frames - frame, 0, count);
    std::int64_t got = 0;
    bool placed = inFile == 0 || frame == m_next;
    if (!placed)
        placed = seekTo(frame);
    while (placed && got < inFile) {
        const auto ready = static_cast<std::int64_t>(m_pending.size() / 2 - m_pendingUsed);
        if (ready == 0) {
            if (!decodeNext())
                break;
            continue;
        }
        const std::int64_t n = std::min(ready, inFile - got);
        std::memcpy(out + got * FrameBytes, m_pending.data() + m_pendingUsed * 2,
                    static_cast<std::size_t>(n * FrameBytes));
        m_pendingUsed += static_cast<std::size_t>(n);
        got += n;
    }
    m_next = got == inFile ? frame + got : -1;
    std::memset(out + got * FrameBytes, 0, static_cast<std::size_t>((count - got) * FrameBytes));
    if (got == inFile)
        return true;
    if (!m_atEnd)
        return false;
    // The data ends before the length the file claims.
    return endedAt(m_cursor >= 0 ? std::min(m_cursor, frame + got) : frame + got);
}
