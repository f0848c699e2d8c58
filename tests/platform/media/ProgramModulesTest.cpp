/*
 * Checks the loadable modules from two sides. The ProgramModule tests take a library from the
 * build folder, get its table of functions through tableOf and call those functions directly. The
 * last test goes through createSystemMediaService and makeToneBeeper in a process whose own module
 * folder does not exist, and reads the failure texts. Where a test picks a disc or a sound server
 * by environment variable, the variable is set before the object that uses it is made and is
 * restored after that object is gone.
 */
#include "AskService.h"
#include "EncodedText.h"
#include "MadeDiscImage.h"
#include "MountInfoFixture.h"
#include "ScopedVariable.h"
#include "platform/linux/MountInfo.h"
#include "platform/media/SystemMediaService.h"
#include "platform/media/modules/ModuleTables.h"
#include "platform/media/modules/ProgramModule.h"
#include "platform/media/sound/SoundOutputs.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>

// The modules the program loads on first use, as the build makes them, and
// the program's media service in a process without them: what needs a
// module fails with the reason, and the rest works.

namespace {

constexpr int Rate = 44100;

// The cast from the module's untyped table is unchecked, so Table must be the type that belongs to
// the table name the module was made with. ASSERT_NE cannot stand in a function that returns a
// value, so a null table is reported here with its reason, and each caller asserts again before
// using the pointer.
template <class Table> const Table* tableOf(ProgramModule& module)
{
    std::string error;
    const auto* table = static_cast<const Table*>(module.table(error));
    EXPECT_NE(table, nullptr) << error;
    return table;
}

TEST(ProgramModule, TheDecodersModuleDecodesAFlacFile)
{
    MadeDiscImage image;
    ASSERT_NE(image.make("disc.cue", "--format flac", "2 1"), "");
    ProgramModule module(DecodersModuleFile, DecodersModuleTable, QB_MODULE_BUILD_DIR);
    const auto* decoders = tableOf<DecodersModule>(module);
    ASSERT_NE(decoders, nullptr);

    const int fd = ::open(image.path("disc.flac").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::string error;
    const auto file = decoders->openDecodedAudio(fd, error);
    ASSERT_NE(file, nullptr) << error;
    // The image is 2 + 1 seconds long and lies in one FLAC file, so the count is 3 * 44100 =
    // 132300 frames.
    EXPECT_EQ(file->frames(), 3 * Rate);
    // A tenth of a second is 4410 frames, and at 4 bytes each (two channels of 16 bits) the buffer
    // takes 17640 bytes. A tone can hold some zero bytes too, so the check below asks for fewer
    // than half, 8820, and not for none.
    std::vector<std::uint8_t> bytes(Rate / 10 * 4);
    ASSERT_TRUE(file->read(Rate, Rate / 10, bytes.data()));
    EXPECT_LT(std::count(bytes.begin(), bytes.end(), 0), static_cast<long>(bytes.size()) / 2)
        << "track 2's tone, not silence";
}

TEST(ProgramModule, TheSoundModuleMakesAnOutputThatSaysWhyItCannotPlay)
{
    // A socket that does not exist makes start() fail even on a machine with a working sound
    // server. Declared first, the variable outlasts the output.
    const ScopedVariable server("PULSE_SERVER", "unix:/nonexistent/native");
    ProgramModule module(SoundModuleFile, SoundModuleTable, QB_MODULE_BUILD_DIR);
    const auto* sound = tableOf<SoundModule>(module);
    ASSERT_NE(sound, nullptr);

    const auto output = sound->makeSoundOutput();
    std::string error;
    EXPECT_FALSE(output->start(error));
    EXPECT_FALSE(error.empty());
    // Making a beeper needs no server: it succeeds under the same address that start() has just
    // failed on.
    EXPECT_NE(sound->makeToneBeeper(error), nullptr);
}

TEST(ProgramModule, TheDiscsModuleGuessesCodePagesAndOpensOnlyDrives)
{
    ProgramModule module(DiscsModuleFile, DiscsModuleTable, QB_MODULE_BUILD_DIR);
    const auto* discs = tableOf<DiscsModule>(module);
    ASSERT_NE(discs, nullptr);

    // The text goes in as CP932, the Windows form of Shift JIS, and the guess comes back under the
    // name SHIFT_JIS, so callers must not expect the name they encoded with.
    EXPECT_EQ(discs->guessedCodePage(encodedText(
                  "松任谷由実  /  ひこうき雲  /  ベルベット・イースター  /  雨の街を", "CP932")),
              "SHIFT_JIS");
    EXPECT_EQ(discs->guessedCodePage(""), "");
    std::string error;
    // A file that exists and can be read, so the refusal comes from its not being a CD device and
    // not from a missing path.
    const std::string plain = QB_SOURCE_DIR "/CMakeLists.txt";
    EXPECT_EQ(discs->openCdDrive(plain, error), nullptr);
    EXPECT_NE(error.find(plain + " is not a CD device"), std::string::npos) << error;
}

// The mounts module reads a table as libmount in the process does, the
// kernel's escapes undone.
TEST(ProgramModule, TheMountsModuleReadsTheMountTableAsLibmountDoes)
{
    ProgramModule module(MountsModuleFile, MountsModuleTable, QB_MODULE_BUILD_DIR);
    const auto* mounts = tableOf<MountsModule>(module);
    ASSERT_NE(mounts, nullptr);

    const std::string root = ::testing::TempDir() + "program-modules-mounts";
    ASSERT_TRUE(mountinfo::write(QString::fromStdString(root), mountinfo::containerHost(10)));
    const std::string table = root + "/proc/self/mountinfo";
    std::vector<MountInfoEntry> inProcess;
    // The same reader called in this process gives the expected entries for the module's copy.
    ASSERT_TRUE(readMountInfo(table, inProcess));
    std::vector<MountInfoEntry> throughModule;
    ASSERT_TRUE(mounts->readMountInfo(table, throughModule));
    // The sizes are asserted before the loop indexes both lists with one counter, and the count of
    // 15 makes entry 6 below certain to exist.
    ASSERT_EQ(throughModule.size(), inProcess.size());
    ASSERT_EQ(throughModule.size(), 15u);
    for (std::size_t i = 0; i < inProcess.size(); ++i) {
        EXPECT_EQ(throughModule[i].target, inProcess[i].target) << i;
        EXPECT_EQ(throughModule[i].source, inProcess[i].source) << i;
        EXPECT_EQ(throughModule[i].fsType, inProcess[i].fsType) << i;
    }
    // The kernel writes a space in a mount point as \040, so this name shows that the escape was
    // undone.
    EXPECT_EQ(throughModule[6].target, "/mnt/share 1");
    EXPECT_FALSE(mounts->readMountInfo(root + "/nonexistent", throughModule));
}

TEST(ProgramModule, AModuleThatCannotServeIsRefusedWithTheReason)
{
    // The first row has no library at all, the second a library of the right file name with
    // another version text, and the third the right library asked for a table it does not export.
    const struct
    {
        const char* what;
        std::string folder;
        const char* table;
        std::string reason;
    } cases[] = {
        {"missing", "/nonexistent", DecodersModuleTable,
         "/nonexistent/libquillbay-decoders.so: cannot open shared object file"},
        {"of another version", QB_OTHER_VERSION_MODULE_DIR, DecodersModuleTable,
         "/libquillbay-decoders.so is not the module of this Quillbay"},
        {"without the table", QB_MODULE_BUILD_DIR, "quillbay_no_such_table",
         "/libquillbay-decoders.so has no quillbay_no_such_table"},
    };
    for (const auto& c : cases) {
        ProgramModule module(DecodersModuleFile, c.table, c.folder);
        std::string error;
        EXPECT_EQ(module.table(error), nullptr) << c.what;
        // The reason is searched for inside the message because the last two rows leave out the
        // folder, which depends on the build.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

// This test program has no modules beside it, as an install that lost them.
TEST(ProgramMediaService, WithoutItsModulesSaysWhichIsMissingWhereItIsNeeded)
{
    // A precondition: were modules found beside the test program, the failures expected below
    // would not happen.
    ASSERT_FALSE(std::filesystem::exists(ProgramModule::moduleFolder()));
    const std::string decoders = ProgramModule::moduleFolder() + "/libquillbay-decoders.so";
    const std::string sound = ProgramModule::moduleFolder() + "/libquillbay-sound.so";
    MadeDiscImage flac;
    MadeDiscImage raw;
    // The two images differ in how the audio is stored, which decides the module that is missed
    // first: FLAC needs the decoders at open, raw audio gets as far as the sound output at play.
    ASSERT_NE(flac.make("disc.cue", "--format flac", "2 1"), "");
    ASSERT_NE(raw.make("disc.cue", "", "2 1"), "");

    {
        const ScopedVariable variable("QUILLBAY_CD", flac.path("disc.cue"));
        const auto service = createSystemMediaService();
        const std::uint32_t code =
            service->sendString("open cdaudio alias cd wait shareable", nullptr, 0);
        ASSERT_NE(code, 0u);
        const std::string message = service->errorString(code);
        EXPECT_NE(message.find("cannot be decoded: the audio decoders cannot be loaded: " +
                               decoders + ": cannot open shared object file"),
                  std::string::npos)
            << message;
    }
    {
        const ScopedVariable variable("QUILLBAY_CD", raw.path("disc.cue"));
        const auto service = createSystemMediaService();
        ask(*service, "open cdaudio alias cd wait shareable");
        EXPECT_EQ(ask(*service, "status cd number of tracks wait"), "2");
        // Open and the track count worked without a module; play is the first command here that
        // needs one. The mode asked for below shows that the failed play left the device open and
        // stopped.
        const std::uint32_t code = service->sendString("play cd", nullptr, 0);
        ASSERT_NE(code, 0u);
        const std::string message = service->errorString(code);
        EXPECT_NE(message.find("the sound output cannot be loaded: " + sound), std::string::npos)
            << message;
        EXPECT_EQ(ask(*service, "status cd mode"), "stopped");
    }
    {
        // A device node: only the discs module opens a drive.
        const ScopedVariable variable("QUILLBAY_CD", "/dev/null");
        const auto service = createSystemMediaService();
        const std::uint32_t code =
            service->sendString("open cdaudio alias cd wait shareable", nullptr, 0);
        ASSERT_NE(code, 0u);
        const std::string message = service->errorString(code);
        EXPECT_NE(message.find("libcdio cannot be loaded: " + ProgramModule::moduleFolder() +
                               "/libquillbay-discs.so: cannot open shared object file"),
                  std::string::npos)
            << message;
    }
    // The beeper is made outside the media service, by a free function that returns null and names
    // the same sound library.
    std::string error;
    EXPECT_EQ(makeToneBeeper(error), nullptr);
    EXPECT_NE(error.find(sound), std::string::npos) << error;
}

} // namespace
