/*
 * Makes small disc images with a helper tool, opens them through openDiscImage or the media
 * service, and checks both what plays and why broken ones are refused. Good images are compared
 * with a plain bin/cue of the same disc, first by the service's text answers, then by table of
 * contents and raw sectors. Broken images must give the same reason from the opener and from the
 * service. Other cases cover names stored with the disc, sample-exact playback from inside a FLAC
 * track, and pipes, folders, devices and sockets in place of files, where a watchdog ends the
 * program if an open blocks.
 */
#include "platform/media/images/DiscImage.h"

#include "AskService.h"
#include "DiscImageFixture.h"
#include "FakeAudioOutput.h"
#include "MadeDiscImage.h"
#include "ScopedVariable.h"
#include "platform/media/SystemMediaService.h"
#include "platform/media/command/MciInterpreter.h"
#include "platform/media/drives/LibcdioDrive.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// Track lengths (s) and an INDEX 00 gap that every case below shares; the
// plain bin/cue of the same disc is the reference.
const char* const Lengths = "3 2 4";

// The service's answers, kept as the text it gives, so two images agree only if a user of the
// commands would see no difference between them.
struct DiscFacts
{
    std::string tracks;
    std::vector<std::string> lengths;
    std::vector<std::string> starts;
    std::string length;
};

// Opens the image as the service's CD drive and asks for the track count, the total length, and
// the length and start of each track. A failed open leads to answers that describe no disc, so
// callers must check at least one value against a literal.
DiscFacts factsThroughTheService(const std::string& image)
{
    // Set before the service is created and, being declared first, destroyed after it, so the
    // image path holds for the service's whole life.
    const ScopedVariable cd("QUILLBAY_CD", image);
    const auto service = createSystemMediaService();
    DiscFacts facts;
    ask(*service, "open cdaudio alias cd wait shareable");
    // Has to come before the queries below, which answer lengths and positions in the format set
    // here.
    ask(*service, "set cd time format msf wait");
    facts.tracks = ask(*service, "status cd number of tracks wait");
    facts.length = ask(*service, "status cd length wait");
    // Track numbers start at 1. An answer that is no number makes atoi return 0, and both lists
    // stay empty.
    for (int t = 1; t <= std::atoi(facts.tracks.c_str()); ++t) {
        facts.lengths.push_back(ask(*service, "status cd length track " + std::to_string(t)));
        facts.starts.push_back(ask(*service, "status cd position track " + std::to_string(t)));
    }
    ask(*service, "close cd");
    return facts;
}

// Every sector of the disc, read through the drive.
std::vector<std::uint8_t> allSectors(CdDrive& drive, const CdToc& toc)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(toc.leadOut) * CdDrive::SectorBytes);
    // Reads 50 sectors at a time, with a shorter last read: a 9 s disc has 675 sectors, so 13 full
    // reads and one of 25.
    for (int s = 0; s < toc.leadOut; s += 50) {
        const int count = std::min(50, toc.leadOut - s);
        // A failed read is reported with its first sector, but the loop goes on, so one run shows
        // each range that fails.
        EXPECT_TRUE(drive.readAudio(s, count, bytes.data() + s * CdDrive::SectorBytes)) << s;
    }
    return bytes;
}

struct ImageCase
{
    const char* name;
    const char* referenceOptions; // for the plain bin/cue of the same disc
    const char* sheet;
    const char* options;
    // Null when the tool's output is opened as it was written.
    std::function<void(const MadeDiscImage&)> change; // after the tool, before opening
};

TEST(DiscImage, ImagesAsRippersWriteThemAreTheDiscTheirPlainBinIs)
{
    const std::vector<ImageCase> cases{
        {"FILE named in other letter case", "", "album.cue", "",
         [](const MadeDiscImage& d) {
             // The bin also loses the sheet's own name, so the case cannot pass by falling back to
             // a bin named like the sheet; only a match that ignores letter case finds it.
             std::filesystem::rename(d.path("album.bin"), d.path("cdda.bin"));
             d.edit("album.cue", "album.bin", "CDDA.BIN");
         }},
        {"missing FILE beside the bin named like the sheet", "", "album.cue",
         "--file-name gone.bin", nullptr},
        {"one FLAC file, several tracks", "", "album.cue", "--format flac", nullptr},
        {"one WAV file a track", "", "album.cue", "--format wav --per-track", nullptr},
        {"INDEX 00 gaps at the start of each later file", "--gap 2", "album.cue",
         "--format wav --per-track --gap 2", nullptr},
        {"INDEX 00 gaps at the end of each earlier FLAC file", "--gap 2", "album.cue",
         "--format flac --per-track --gap 2 --gap-in-previous", nullptr},
        {"PREGAP lines", "--gap 2", "album.cue", "--format flac --per-track",
         [](const MadeDiscImage& d) {
             // The files hold no gap here. The sheet adds the 2 s before tracks 2 and 3, so track
             // 2 starts at 3 + 2 = 5 s and track 3 at 5 + 2 + 2 = 9 s, as in the reference made
             // with a gap.
             d.edit("album.cue", "TRACK 02 AUDIO\n", "TRACK 02 AUDIO\n    PREGAP 00:02:00\n");
             d.edit("album.cue", "TRACK 03 AUDIO\n", "TRACK 03 AUDIO\n    PREGAP 00:02:00\n");
         }},
        {"POSTGAP lines", "--gap 2", "album.cue", "--format flac --per-track",
         [](const MadeDiscImage& d) {
             // INDEX 01 00:00:00 occurs once for each file, so the search text runs on into the
             // next FILE line to pick track 1's. The gap now follows track 1 instead of preceding
             // track 2, which leaves the starts where PREGAP puts them.
             d.edit("album.cue", "INDEX 01 00:00:00\nFILE \"album-02",
                    "INDEX 01 00:00:00\n    POSTGAP 00:02:00\nFILE \"album-02");
             d.edit("album.cue", "INDEX 01 00:00:00\nFILE \"album-03",
                    "INDEX 01 00:00:00\n    POSTGAP 00:02:00\nFILE \"album-03");
         }},
        {"MOTOROLA", "", "album.cue", "--format motorola", nullptr},
        {"a data track among FLAC tracks", "--data 2", "album.cue",
         "--format flac --per-track --data 2", nullptr},
        {"cdrdao .toc", "", "album.toc", "", nullptr},
        {"Nero .nrg", "", "album.nrg", "", nullptr},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Two separate images, so that the case's change touches only the one under test.
        MadeDiscImage reference;
        MadeDiscImage image;
        const std::string plain = reference.make("plain.cue", c.referenceOptions, Lengths);
        const std::string sheet = image.make(c.sheet, c.options, Lengths);
        ASSERT_FALSE(plain.empty());
        ASSERT_FALSE(sheet.empty());
        if (c.change)
            c.change(image);

        const DiscFacts expected = factsThroughTheService(plain);
        const DiscFacts facts = factsThroughTheService(sheet);
        // The literal keeps two failed opens, which could give equal answers, from passing as
        // equal discs.
        EXPECT_EQ(facts.tracks, "3");
        EXPECT_EQ(facts.tracks, expected.tracks);
        EXPECT_EQ(facts.length, expected.length);
        EXPECT_EQ(facts.lengths, expected.lengths);
        EXPECT_EQ(facts.starts, expected.starts);

        std::string error;
        const auto drive = openDiscImage(sheet, error);
        const auto plainDrive = openDiscImage(plain, error);
        ASSERT_TRUE(drive && plainDrive) << error;
        CdToc toc;
        CdToc plainToc;
        ASSERT_TRUE(drive->readToc(toc) && plainDrive->readToc(plainToc));
        // Must stop the test on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(toc.tracks.size(), plainToc.tracks.size());
        // Matters most for the mixed disc, where track 2 has to be marked as data in both images.
        for (std::size_t t = 0; t < toc.tracks.size(); ++t)
            EXPECT_EQ(toc.tracks[t].audio, plainToc.tracks[t].audio) << "track " << t + 1;
        // Compared as a bool, so a mismatch prints the message below and not the bytes. The
        // lead-out of each disc sets its size, so a differing length fails too.
        EXPECT_TRUE(allSectors(*drive, toc) == allSectors(*plainDrive, plainToc))
            << "the samples differ from the plain bin's";
    }
}

struct BrokenCase
{
    const char* name;
    const char* options;
    std::function<void(const MadeDiscImage&)> change;
    // A part of the expected message; the text around it is left open.
    const char* inMessage;
};

// Each case is opened twice, directly and through the service, since the reason has to survive the
// way through an MCI error code.
TEST(DiscImage, BrokenImagesFailTheOpenWithTheirReason)
{
    const std::vector<BrokenCase> cases{
        {"48 kHz", "--format wav --rate 48000", nullptr, "is sampled at 48000 Hz"},
        {"mono", "--format flac --channels 1", nullptr, "is mono"},
        {"missing WAVE file", "--format wav --per-track",
         [](const MadeDiscImage& d) { std::filesystem::remove(d.path("album-02.wav")); },
         "album-02.wav cannot be found"},
        {"missing single FLAC file beside a bin named like the sheet", "--format flac",
         [](const MadeDiscImage& d) {
             std::filesystem::remove(d.path("album.flac"));
             // A decoy: one second of silence (75 sectors of 2352 bytes) under the name that a
             // missing bin may be replaced by. A missing FLAC file must still be an error and not
             // play the decoy.
             d.writeText("album.bin", std::string(75 * 2352, '\0'));
         },
         "its data file album.flac cannot be found"},
        {"corrupt FLAC", "--format flac",
         [](const MadeDiscImage& d) { d.writeText("album.flac", "fLaC but nothing after it"); },
         "album.flac cannot be decoded"},
        {"FILE of an unknown type", "--format wav",
         [](const MadeDiscImage& d) { d.edit("album.cue", " WAVE", " VORBIS"); },
         "has the type \"VORBIS\""},
        {"INDEX out of order in a FLAC file", "--format flac",
         [](const MadeDiscImage& d) {
             // With lengths of 3, 2 and 4 s the tracks start at 0, 3 and 5 s. Moving track 3 to 1
             // s puts it before track 2.
             d.edit("album.cue", "INDEX 01 00:05:00", "INDEX 01 00:01:00");
         },
         "track 3 starts at 00:01:00, before track 2 (at 00:03:00)"},
        {"a track past the end of its file", "--format flac",
         [](const MadeDiscImage& d) {
             // The file lasts 9 s, or 675 sectors; 00:09:10 is sector 685, ten past its end.
             d.edit("album.cue", "INDEX 01 00:05:00", "INDEX 01 00:09:10");
         },
         "track 3 starts at 00:09:10, after the end of its data file album.flac"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        MadeDiscImage image;
        const std::string sheet = image.make("album.cue", c.options, Lengths);
        ASSERT_FALSE(sheet.empty());
        if (c.change)
            c.change(image);
        std::string error;
        EXPECT_FALSE(openDiscImage(sheet, error));
        EXPECT_NE(error.find(c.inMessage), std::string::npos) << error;

        // The service gives the same reason.
        const ScopedVariable cd("QUILLBAY_CD", sheet);
        // Created only now, after the change, so the service meets the image in its broken state.
        const auto service = createSystemMediaService();
        const std::uint32_t code =
            service->sendString("open cdaudio alias cd wait shareable", nullptr, 0);
        // Zero means success; any other code can be turned into its message by errorString.
        EXPECT_NE(code, 0u);
        EXPECT_NE(service->errorString(code).find(c.inMessage), std::string::npos)
            << service->errorString(code);
    }
}

// TITLE and PERFORMER of a sheet our own reader takes, of a CDTEXTFILE, of
// a sheet libcdio reads, and a .toc's CD_TEXT block.
TEST(DiscImage, NamesFromTheSheetAndFromItsCdTextFile)
{
    // Two track titles and one track performer for three tracks: track 2 is left without a
    // performer and track 3 without a title, which the empty answers below rely on. The Ü checks
    // that text beyond ASCII comes through.
    const char* const names = "--title 'Blue Album' --performer 'The Band' --track-title One "
                              "--track-title 'Two Ü' --track-performer Solo";
    for (const auto& [name, extra] : {std::pair{"album.cue", "--format flac"},
                                      std::pair{"album.cue", "--format flac --cdtext-file"},
                                      std::pair{"album.cue", ""}, std::pair{"album.toc", ""}}) {
        SCOPED_TRACE(std::string(name) + " " + extra);
        MadeDiscImage image;
        const std::string sheet = image.make(name, std::string(names) + " " + extra, Lengths);
        ASSERT_FALSE(sheet.empty());
        const ScopedVariable cd("QUILLBAY_CD", sheet);
        const auto service = createSystemMediaService();
        ask(*service, "open cdaudio alias cd wait shareable");
        EXPECT_EQ(ask(*service, "status cd title"), "Blue Album");
        EXPECT_EQ(ask(*service, "status cd performer"), "The Band");
        EXPECT_EQ(ask(*service, "status cd title track 1"), "One");
        EXPECT_EQ(ask(*service, "status cd performer track 1"), "Solo");
        EXPECT_EQ(ask(*service, "status cd title track 2"), "Two Ü");
        // Stays empty: the album's performer is not put in for a track that has none.
        EXPECT_EQ(ask(*service, "status cd performer track 2"), "");
        EXPECT_EQ(ask(*service, "status cd title track 3"), "");
    }
}

// "play cd from" into the middle of a FLAC track, and then back before it:
// what the audio output is given starts on the very sample the position
// names, byte for byte as the flac tool itself decodes the file.
TEST(DiscImage, PlayFromInsideAFlacTrackStartsOnTheExactSample)
{
    MadeDiscImage image;
    const std::string sheet = image.make("album.cue", "--format flac", "3 6 2");
    ASSERT_FALSE(sheet.empty());
    // Headerless little-endian signed samples, the layout the audio output receives, so a sector's
    // place in this file is simply its number times the sector size.
    const std::string decode = std::string("flac --silent --decode --force-raw-format "
                                           "--endian=little --sign=signed -o '") +
                               image.path("album.raw") + "' '" + image.path("album.flac") + "'";
    ASSERT_EQ(std::system(decode.c_str()), 0);
    const std::string decoded = image.readText("album.raw");

    auto output = FakeAudioOutput::recording();
    // Taken before the pointer is moved into the interpreter, which then owns the output; the
    // reference is good only while mci lives.
    FakeAudioOutput& audio = *output;
    MciInterpreter mci(
        [&sheet] {
            // A failed open leaves the drive null and its reason in detail.
            MciInterpreter::DriveOpening opening;
            opening.drive = openDiscImage(sheet, opening.detail);
            return opening;
        },
        std::move(output));
    ASSERT_EQ(mci.sendString("open cdaudio alias cd wait shareable", nullptr, 0), 0u);
    // Positions are now track:minute:second:frame, counted from the start of the named track.
    ASSERT_EQ(mci.sendString("set cd time format tmsf wait", nullptr, 0), 0u);

    // Three whole sectors of 588 frames and 100 frames of a fourth, 1864 in all, so the comparison
    // crosses sector borders and ends inside a sector.
    constexpr std::uint64_t Frames = 3 * 588 + 100;
    // Track 1 lasts 3 s, so track 2 starts at sector 225. The positions are sectors 467, 226 and
    // 224, each before the last, so the decoder has to seek back. The third is track 1's last
    // sector, and its audio runs on into track 2.
    for (const auto& [position, sector] :
         {std::pair{"2:00:03:17", 225 + 3 * 75 + 17}, std::pair{"2:00:00:01", 225 + 1},
          std::pair{"1:00:02:74", 2 * 75 + 74}}) {
        SCOPED_TRACE(position);
        ASSERT_EQ(mci.sendString(std::string("play cd from ") + position, nullptr, 0), 0u);
        audio.advance(Frames);
        const std::vector<std::uint8_t> heard = audio.heard();
        // Four bytes a frame: two channels of 16 bits. The size is the same on each pass, so audio
        // from an earlier play must not be counted in.
        ASSERT_EQ(heard.size(), Frames * 4);
        const std::size_t at = static_cast<std::size_t>(sector) * CdDrive::SectorBytes;
        // Keeps std::equal from reading past the end of the decoded file.
        ASSERT_GE(decoded.size(), at + heard.size());
        EXPECT_TRUE(std::equal(heard.begin(), heard.end(),
                               reinterpret_cast<const std::uint8_t*>(decoded.data()) + at));
        ASSERT_EQ(mci.sendString("stop cd wait", nullptr, 0), 0u);
    }
}

// Fails the test program (instead of hanging the suite) when the case it
// guards has not finished within a few seconds.
class Watchdog
{
public:
    // Starts a thread that waits for the destructor's signal. The wait tests m_finished itself, so
    // a stray wakeup does not end it, and a case that finishes before the wait begins is still
    // noticed.
    explicit Watchdog(std::string name) : m_name(std::move(name))
    {
        m_thread = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (!m_done.wait_for(lock, std::chrono::seconds(10), [this] { return m_finished; })) {
                std::fprintf(stderr, "%s: the open blocked for 10 s\n", m_name.c_str());
                // The guarded thread is stuck in a system call and cannot be unwound, so the
                // process ends at once, without destructors or exit handlers.
                std::_Exit(1);
            }
        });
    }
    ~Watchdog()
    {
        {
            // Held only while the flag is set. The waiting thread needs this mutex to wake, so
            // joining with it locked would hang.
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    // The thread holds a pointer to this object, so it must stay where it was built.
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::string m_name;
    std::mutex m_mutex;
    std::condition_variable m_done;
    // Guarded by m_mutex.
    bool m_finished = false;
    std::thread m_thread;
};

// Has no FILE line, so on its own it is also the sheet whose data file must be found by the
// sheet's name.
const char* const OneTrackSheet = "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";

std::string sheetNaming(const std::string& data)
{
    return "FILE \"" + data + "\" BINARY\n" + OneTrackSheet;
}

// Leaves a socket file at path: bind creates it, and it stays after the descriptor is closed. The
// ASSERT needs a function returning void and leaves only this helper, not the calling test.
void bindSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path has to fit into sun_path with its closing zero; a longer one would be cut and the
    // socket bound under another name.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// Opening a pipe to read normally blocks until someone opens it to write, and no one does here.
// The kind of file must therefore be found out before such an open, on each path that leads to a
// file.
TEST(DiscImage, FilesThatAreNoPlainFilesFailTheOpenPromptly)
{
    struct Case
    {
        const char* name;
        // Builds the files and returns the path to open, which is often the sheet and not the odd
        // file itself.
        std::function<std::string(DiscImageFixture&)> make;
        const char* inMessage;
    };
    const std::vector<Case> cases{
        {"pipe as the data file of a FLAC sheet",
         [](DiscImageFixture& d) {
             // The WAVE type and .flac name make this a decoded data file; the BINARY sheets below
             // cover raw ones.
             d.writeText("disc.cue", "FILE \"disc.flac\" WAVE\n" + std::string(OneTrackSheet));
             ::mkfifo(d.path("disc.flac").c_str(), 0600);
             return d.path("disc.cue");
         },
         "disc.flac is a named pipe, not a plain file"},
        {"pipe as a cdrdao image's data file",
         [](DiscImageFixture& d) {
             d.writeText("disc.toc", "CD_DA\nTRACK AUDIO\nFILE \"disc.bin\" 0 00:02:00\n");
             ::mkfifo(d.path("disc.bin").c_str(), 0600);
             return d.path("disc.toc");
         },
         "disc.bin is a named pipe, not a plain file"},
        {"pipe as a Nero image",
         [](DiscImageFixture& d) {
             ::mkfifo(d.path("disc.nrg").c_str(), 0600);
             // The pipe is the very path being opened, so the message says "it" where the other
             // cases name a data file.
             return d.path("disc.nrg");
         },
         "it is a named pipe, not a plain file"},
        {"pipe as data file named on the FILE line",
         [](DiscImageFixture& d) {
             d.writeText("disc.cue", sheetNaming("disc.bin"));
             ::mkfifo(d.path("disc.bin").c_str(), 0600);
             return d.path("disc.cue");
         },
         "disc.bin is a named pipe, not a plain file"},
        {"pipe named like a sheet without a FILE line",
         [](DiscImageFixture& d) {
             d.writeText("disc.cue", OneTrackSheet);
             ::mkfifo(d.path("disc.bin").c_str(), 0600);
             return d.path("disc.cue");
         },
         "disc.bin is a named pipe, not a plain file"},
        {"pipe as the cue sheet",
         [](DiscImageFixture& d) {
             ::mkfifo(d.path("disc.cue").c_str(), 0600);
             return d.path("disc.cue");
         },
         "it is a named pipe, not a plain file"},
        {"folder as data file",
         [](DiscImageFixture& d) {
             d.writeText("disc.cue", sheetNaming("disc.bin"));
             std::filesystem::create_directory(d.path("disc.bin"));
             return d.path("disc.cue");
         },
         "disc.bin is a folder, not a plain file"},
        {"device as data file",
         [](DiscImageFixture& d) {
             // An absolute name, which must be used as it stands and not looked up beside the
             // sheet.
             d.writeText("disc.cue", sheetNaming("/dev/null"));
             return d.path("disc.cue");
         },
         "/dev/null is a device, not a plain file"},
        {"socket as data file",
         [](DiscImageFixture& d) {
             d.writeText("disc.cue", sheetNaming("disc.bin"));
             bindSocket(d.path("disc.bin"));
             return d.path("disc.cue");
         },
         "disc.bin is a socket, not a plain file"},
        {"pipe as the drive",
         [](DiscImageFixture& d) {
             ::mkfifo(d.path("drive").c_str(), 0600);
             return d.path("drive");
         },
         "is not a CD device"},
    };
    for (const Case& c : cases) {
        DiscImageFixture disc;
        const std::string path = c.make(disc);
        std::string error;
        {
            // Lives only for this block, so the ten seconds cover the open and nothing else.
            const Watchdog watchdog(c.name);
            // A path that does not name an image goes to the real drive's opener, which must
            // refuse a pipe just as promptly.
            const bool opened =
                namesDiscImage(path)
                    ? openDiscImage(path, error) != nullptr
                    : LibcdioDrive::open(path, LibcdioDrive::Kind::Device, error) != nullptr;
            EXPECT_FALSE(opened) << c.name;
        }
        EXPECT_NE(error.find(c.inMessage), std::string::npos) << c.name << ": " << error;
    }
}

} // namespace
