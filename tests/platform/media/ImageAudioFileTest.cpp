#include "platform/media/images/ImageAudioFile.h"

#include "AskService.h"
#include "FakeAudioOutput.h"
#include "MadeDiscImage.h"
#include "platform/media/command/MciInterpreter.h"
#include "platform/media/images/DiscImage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

// The data files of disc images in every codec rippers use, each checked
// against the plain WAV file it was encoded from, and files whose length is
// not what it seems: none recorded, longer than a disc, or cut short.

namespace {

constexpr int Sectors = (3 + 2 + 4) * 75;
const char* const Lengths = "3 2 4";

bool run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

// Every sector of the disc, read in order.
std::vector<std::uint8_t> allSectors(CdDrive& drive, int sectors)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(sectors) * CdDrive::SectorBytes);
    for (int s = 0; s < sectors; s += 13) {
        const int count = std::min(13, sectors - s);
        EXPECT_TRUE(drive.readAudio(s, count, bytes.data() + s * CdDrive::SectorBytes)) << s;
    }
    return bytes;
}

// Reads that jump about, so that each one seeks: forward and back, into the
// middle of tracks, the first and the last sector. Each must give the very
// bytes the sectors hold in order.
void expectSeeksExact(CdDrive& drive, const std::vector<std::uint8_t>& inOrder)
{
    for (const int at : {400, 17, 601, 300, 0, Sectors - 2, 2, 599}) {
        std::vector<std::uint8_t> read(2 * CdDrive::SectorBytes);
        ASSERT_TRUE(drive.readAudio(at, 2, read.data())) << at;
        EXPECT_TRUE(std::equal(read.begin(), read.end(),
                               inOrder.begin() + at * static_cast<long>(CdDrive::SectorBytes)))
            << "the read at sector " << at << " is not the disc's";
    }
}

// A one-file album in WAV, the sheet's reference, and the same album after
// `encode` turned album.wav into `file` and the sheet was made to name it.
class Album
{
public:
    Album() : m_sheet(m_image.make("album.cue", "--format wav --amplitude 0.9", Lengths)) {}

    std::string path(const std::string& name) const { return m_image.path(name); }
    const std::string& sheet() const { return m_sheet; }

    std::unique_ptr<CdDrive> open(std::string& error) const
    {
        return openDiscImage(m_sheet, error);
    }
    // Renames the sheet's data file to file, which the caller made.
    void nameInSheet(const std::string& file) const
    {
        m_image.edit("album.cue", "album.wav", file);
    }
    void retype(const std::string& from, const std::string& to) const
    {
        m_image.edit("album.cue", " " + from, " " + to);
    }

private:
    MadeDiscImage m_image;
    std::string m_sheet;
};

TEST(ImageAudioFile, LosslessCodecsPlaySampleForSampleAsTheirWav)
{
    // TAK is decoded the same way, but no encoder for it is packaged, so no
    // TAK file is tried here.
    struct Codec
    {
        const char* name;
        const char* file;
        const char* encode; // from album.wav (in) to file (out)
    };
    const std::vector<Codec> codecs{
        {"WavPack", "album.wv", "wavpack -q -y {in} -o {out}"},
        {"ALAC in MPEG-4", "album.m4a", "ffmpeg -loglevel error -y -i {in} -c:a alac {out}"},
        {"Monkey's Audio", "album.ape", "jmac c2 {in} {out} > /dev/null"},
        {"FLAC written to a pipe, no length recorded", "album.flac",
         "ffmpeg -loglevel error -i {in} -f s16le - | flac --silent --force-raw-format "
         "--endian=little --sign=signed --channels=2 --bps=16 --sample-rate=44100 -c - 2>/dev/null "
         "| cat > {out}"},
    };
    for (const Codec& codec : codecs) {
        SCOPED_TRACE(codec.name);
        Album album;
        ASSERT_FALSE(album.sheet().empty());
        std::string error;
        const auto wav = album.open(error);
        ASSERT_TRUE(wav) << error;
        const std::vector<std::uint8_t> reference = allSectors(*wav, Sectors);

        std::string command = codec.encode;
        command.replace(command.find("{in}"), 4, quoted(album.path("album.wav")));
        command.replace(command.find("{out}"), 5, quoted(album.path(codec.file)));
        ASSERT_TRUE(run(command)) << command;
        std::filesystem::remove(album.path("album.wav"));
        album.nameInSheet(codec.file);

        const auto drive = album.open(error);
        ASSERT_TRUE(drive) << error;
        CdToc toc;
        CdToc wavToc;
        ASSERT_TRUE(drive->readToc(toc) && wav->readToc(wavToc));
        EXPECT_EQ(toc.leadOut, Sectors);
        ASSERT_EQ(toc.tracks.size(), 3u);
        for (std::size_t t = 0; t < 3; ++t)
            EXPECT_EQ(toc.tracks[t].start, wavToc.tracks[t].start) << "track " << t + 1;
        EXPECT_TRUE(allSectors(*drive, Sectors) == reference)
            << "the samples differ from the WAV's";
        expectSeeksExact(*drive, reference);
    }
}

TEST(ImageAudioFile, PipeFlacRecordsNoLength)
{
    // The case above is only worth something if such a file says 0.
    Album album;
    ASSERT_TRUE(run("ffmpeg -loglevel error -i " + quoted(album.path("album.wav")) +
                    " -f s16le - | flac --silent --force-raw-format --endian=little "
                    "--sign=signed --channels=2 --bps=16 --sample-rate=44100 -c - 2>/dev/null | "
                    "cat > " +
                    quoted(album.path("album.flac"))));
    ASSERT_TRUE(run("test \"$(metaflac --show-total-samples " + quoted(album.path("album.flac")) +
                    ")\" = 0"));
    std::string error;
    const auto file =
        ImageAudioFile::open(album.path("album.flac"), DiscLayout::FileType::Decoded, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->frames(), std::int64_t{Sectors} * CdDrive::SectorFrames);
}

// The left channel of frames [from, from + count) of a file, as numbers.
std::vector<double> leftChannel(ImageAudioFile& file, std::int64_t from, std::int64_t count)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * 4);
    EXPECT_TRUE(file.read(from, count, bytes.data())) << from;
    std::vector<double> left(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = static_cast<std::int16_t>(bytes[i * 4] | bytes[i * 4 + 1] << 8);
    return left;
}

// The lag (in frames, -50 to 50) at which b matches a best, and how well:
// the normalised correlation there.
std::pair<int, double> bestLag(const std::vector<double>& a, const std::vector<double>& b)
{
    std::pair<int, double> best{0, -2.0};
    for (int lag = -50; lag <= 50; ++lag) {
        double ab = 0, aa = 0, bb = 0;
        for (std::size_t i = 50; i + 50 < a.size(); ++i) {
            const double x = a[i];
            const double y = b[static_cast<std::size_t>(static_cast<long>(i) + lag)];
            ab += x * y;
            aa += x * x;
            bb += y * y;
        }
        const double r = ab / std::sqrt(aa * bb);
        if (r > best.second)
            best = {lag, r};
    }
    return best;
}

// Lossy files cannot match sample for sample; they must keep the album's
// length and timeline: each frame where the WAV has it, also after a seek.
TEST(ImageAudioFile, LossyFilesKeepTheLengthAndTimelineOfTheirWav)
{
    struct Codec
    {
        const char* name;
        const char* file;
        const char* encoder;
    };
    const std::vector<Codec> codecs{
        {"AAC in MPEG-4, through FFmpeg", "album.m4a", "aac -b:a 192k"},
        {"Ogg Vorbis, through libsndfile", "album.ogg", "libvorbis -q:a 6"},
        {"MP3, through libsndfile", "album.mp3", "libmp3lame -b:a 192k"},
    };
    for (const Codec& codec : codecs) {
        SCOPED_TRACE(codec.name);
        Album album;
        ASSERT_FALSE(album.sheet().empty());
        ASSERT_TRUE(run("ffmpeg -loglevel error -y -i " + quoted(album.path("album.wav")) +
                        " -c:a " + codec.encoder + " " + quoted(album.path(codec.file))));
        std::string error;
        const auto wav =
            ImageAudioFile::open(album.path("album.wav"), DiscLayout::FileType::Decoded, error);
        const auto lossy =
            ImageAudioFile::open(album.path(codec.file), DiscLayout::FileType::Decoded, error);
        ASSERT_TRUE(wav && lossy) << error;
        EXPECT_EQ(lossy->frames(), wav->frames());
        // Track 3's start, then back to the album's first second: each read seeks.
        for (const std::int64_t at : {std::int64_t{5 * 44100}, std::int64_t{44100}}) {
            const auto [lag, match] =
                bestLag(leftChannel(*wav, at, 4096), leftChannel(*lossy, at, 4096));
            EXPECT_EQ(lag, 0) << "at frame " << at;
            EXPECT_GT(match, 0.99) << "at frame " << at;
        }
    }
}

// Opus is lossy and its decoder runs at 48 kHz: a file made from CD audio
// is played at its own rate or refused, as any audio not sampled at 44.1 kHz is.
TEST(ImageAudioFile, LossyFilesAreHeldToTheCdRate)
{
    Album album;
    ASSERT_TRUE(run("ffmpeg -loglevel error -y -i " + quoted(album.path("album.wav")) +
                    " -c:a libopus -b:a 160k " + quoted(album.path("album.opus"))));
    std::string error;
    const auto file =
        ImageAudioFile::open(album.path("album.opus"), DiscLayout::FileType::Decoded, error);
    EXPECT_FALSE(file);
    EXPECT_NE(error.find("is sampled at 48000 Hz"), std::string::npos) << error;
}

TEST(ImageAudioFile, DecodedFilesLongerThanADiscAreRefused)
{
    // Sparse WAV files, so the test writes next to nothing.
    for (const auto& [sectorsOver, opens] : {std::pair{0, true}, std::pair{1, false}}) {
        SCOPED_TRACE(sectorsOver);
        MadeDiscImage image;
        const auto data = static_cast<std::uint32_t>(
            (ImageAudioFile::LongestFrames + sectorsOver * CdDrive::SectorFrames) * 4);
        std::string header = "RIFF....WAVEfmt ";
        const auto put32 = [&header](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                header += static_cast<char>((v >> (8 * i)) & 0xff);
        };
        put32(16);
        header += std::string("\x01\x00\x02\x00", 4);
        put32(44100);
        put32(44100 * 4);
        header += std::string("\x04\x00\x10\x00", 4);
        header += "data";
        put32(data);
        header.replace(4, 4, [&] {
            std::string size;
            for (int i = 0; i < 4; ++i)
                size += static_cast<char>(((data + 36) >> (8 * i)) & 0xff);
            return size;
        }());
        image.writeText("long.wav", header);
        std::filesystem::resize_file(image.path("long.wav"), header.size() + data);
        std::string error;
        const auto file =
            ImageAudioFile::open(image.path("long.wav"), DiscLayout::FileType::Decoded, error);
        EXPECT_EQ(file != nullptr, opens) << error;
        if (file) {
            EXPECT_EQ(file->frames(), ImageAudioFile::LongestFrames);
        } else {
            EXPECT_EQ(error, "lasts longer than 100 minutes, more than a CD holds");
        }
    }
}

// Waits (a bounded while) for a state the playback thread reaches itself.
template <typename Predicate> bool eventually(Predicate predicate)
{
    for (int i = 0; i < 5000 && !predicate(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return predicate();
}

// The interpreter over one image, playing into a recording audio output.
struct PlayingImage
{
    explicit PlayingImage(const std::string& sheet)
    {
        auto output = FakeAudioOutput::recording();
        audio = output.get();
        mci = std::make_unique<MciInterpreter>(
            [sheet] {
                MciInterpreter::DriveOpening opening;
                opening.drive = openDiscImage(sheet, opening.detail);
                return opening;
            },
            std::move(output));
    }
    std::uint32_t send(const std::string& command) { return mci->sendString(command, nullptr, 0); }
    std::string ask(const std::string& command) { return ::ask(*mci, command); }

    FakeAudioOutput* audio = nullptr;
    std::unique_ptr<MciInterpreter> mci;
};

TEST(ImageAudioFile, AFileCutShortStopsPlayingWhereItsAudioEndsAndSaysSo)
{
    struct Case
    {
        const char* name;
        const char* file;
        const char* encode;
        bool cutOnceRead; // cut after the disc was read, not before
    };
    // FLAC (libsndfile) claims the whole album in its STREAMINFO, WavPack
    // (FFmpeg) in each block; a raw bin's length is its size when the disc
    // was read.
    const std::vector<Case> cases{
        {"FLAC", "album.flac", "flac --silent -f {in} -o {out}", false},
        {"WavPack", "album.wv", "wavpack -q -y {in} -o {out}", false},
        {"raw bin", "album.bin", "ffmpeg -loglevel error -i {in} -f s16le {out}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Album album;
        ASSERT_FALSE(album.sheet().empty());
        std::string error;
        std::vector<std::uint8_t> reference;
        {
            const auto wav = album.open(error);
            ASSERT_TRUE(wav) << error;
            reference = allSectors(*wav, Sectors);
        }
        std::string command = c.encode;
        command.replace(command.find("{in}"), 4, quoted(album.path("album.wav")));
        command.replace(command.find("{out}"), 5, quoted(album.path(c.file)));
        ASSERT_TRUE(run(command)) << command;
        album.nameInSheet(c.file);
        if (std::string(c.file).ends_with(".bin"))
            album.retype("WAVE", "BINARY");
        const auto size = std::filesystem::file_size(album.path(c.file));
        if (!c.cutOnceRead)
            std::filesystem::resize_file(album.path(c.file), size * 2 / 5);

        PlayingImage image(album.sheet());
        image.ask("open cdaudio alias cd wait shareable");
        image.ask("set cd time format msf wait");
        EXPECT_EQ(image.ask("status cd length wait"), "00:09:00");
        if (c.cutOnceRead)
            std::filesystem::resize_file(album.path(c.file), size * 2 / 5);
        image.ask("play cd from 0:2:0");
        image.audio->advance(std::uint64_t{Sectors} * CdDrive::SectorFrames);
        EXPECT_TRUE(eventually([&] { return image.ask("status cd mode") == "stopped"; }));

        // What was heard is the album's own audio up to where the file's
        // ends, a whole sector short of it at most, and no silence after.
        const std::vector<std::uint8_t> heard = image.audio->heard();
        EXPECT_GT(heard.size(), Sectors * CdDrive::SectorBytes / 5);
        EXPECT_LT(heard.size(), Sectors * CdDrive::SectorBytes * 3 / 5);
        EXPECT_EQ(heard.size() % CdDrive::SectorBytes, 0u);
        EXPECT_TRUE(std::equal(heard.begin(), heard.end(), reference.begin()));
        // The device stands where the audio ended (msf counts the lead-in).
        const int stoppedAt = static_cast<int>(heard.size() / CdDrive::SectorBytes) + 150;
        char position[16];
        std::snprintf(position, sizeof position, "%02d:%02d:%02d", stoppedAt / 75 / 60,
                      stoppedAt / 75 % 60, stoppedAt % 75);
        EXPECT_EQ(image.ask("status cd position"), position);

        const std::uint32_t code = image.send("play cd");
        EXPECT_EQ(code, static_cast<std::uint32_t>(MciError::HardwareError));
        const std::string message = image.mci->errorString(code);
        EXPECT_NE(message.find(std::string(c.file) +
                               " is shorter than its length of 00:09:00: its audio ends at 00:0"),
                  std::string::npos)
            << message;
    }
}

TEST(ImageAudioFile, ClosingTheDoorOnAFileCutShortGivesTheReason)
{
    Album album;
    ASSERT_FALSE(album.sheet().empty());
    PlayingImage image(album.sheet());
    image.ask("open cdaudio alias cd wait shareable");
    image.ask("set cd door open");
    // Track 3 starts at 5 s: the file now ends before it.
    std::filesystem::resize_file(album.path("album.wav"), 44 + 4 * 44100 * 4);

    const std::uint32_t code = image.send("set cd door closed");
    EXPECT_EQ(code, static_cast<std::uint32_t>(MciError::ImageUnreadable));
    const std::string why = "track 3 starts at 00:05:00, after the end of its data file album.wav";
    EXPECT_NE(image.mci->errorString(code).find(why), std::string::npos)
        << image.mci->errorString(code);
    EXPECT_EQ(image.ask("status cd media present"), "false");
    EXPECT_EQ(image.ask("status cd mode"), "not ready");
    // Every later command that needs the disc gives the same reason.
    for (const char* command : {"play cd", "seek cd to 1", "status cd number of tracks wait"}) {
        const std::uint32_t later = image.send(command);
        EXPECT_EQ(later, static_cast<std::uint32_t>(MciError::ImageUnreadable)) << command;
        EXPECT_NE(image.mci->errorString(later).find(why), std::string::npos) << command;
    }
}

} // namespace
