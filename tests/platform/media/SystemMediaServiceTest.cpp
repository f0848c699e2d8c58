/*
 * Drives the media service with MCI command strings, as the program does, against small disc
 * images written for each test. The disc comes from QUILLBAY_CD or from the argument of
 * createSystemMediaService, and its faults show when the device is opened, as an error code that
 * errorString turns into text. ImageDiscChanger then swaps the disc of a service whose device is
 * already open. Each variable is set before its service is created and lasts until the service is
 * gone.
 */
#include "platform/media/SystemMediaService.h"

#include "AskService.h"
#include "DiscImageFixture.h"
#include "ScopedVariable.h"
#include "platform/media/ImageDiscChanger.h"
#include "platform/media/command/MciError.h"

#include <gtest/gtest.h>

namespace {

// The program's own start-up and status questions against an image named by
// QUILLBAY_CD.
TEST(SystemMediaService, OpensTheImageNamedInTheEnvironment)
{
    DiscImageFixture disc;
    // Track lengths are in sectors, 75 to a second: 75 * 4 = 300 is 4 seconds, and 75 * 61 + 10 =
    // 4585 is 01:01:10. Together they make 4885 sectors, the 01:05:10 expected for the whole disc.
    const ScopedVariable variable("QUILLBAY_CD", disc.write("disc", {{75 * 4}, {75 * 61 + 10}}));
    const auto service = createSystemMediaService();

    ask(*service, "close all");
    ask(*service, "open cdaudio alias cd wait shareable");
    ask(*service, "set cd time format tmsf wait");
    EXPECT_EQ(ask(*service, "status cd media present"), "true");
    EXPECT_EQ(ask(*service, "status cd number of tracks wait"), "2");
    // Lengths have three fields, minutes, seconds and frames, even with the time format set to
    // tmsf; positions have the track in front as a fourth.
    EXPECT_EQ(ask(*service, "status cd length wait"), "01:05:10");
    EXPECT_EQ(ask(*service, "status cd length track 2"), "01:01:10");
    EXPECT_EQ(ask(*service, "seek cd to 2"), "");
    EXPECT_EQ(ask(*service, "status cd position"), "02:00:00:00");
    EXPECT_EQ(ask(*service, "status cd mode"), "stopped");
}

TEST(SystemMediaService, UnusableDiscNamesFailTheOpenWithAMessage)
{
    DiscImageFixture disc;
    disc.writeText("junk.cue", "this is not a cue sheet\n");
    // One whole sector of raw audio, so it is refused although it exists and has a plausible size:
    // a bare data file does not name a disc.
    disc.writeText("disc.bin", std::string(2352, '\0'));
    // In turn a sheet with no valid content, a sheet that is missing, a data file in place of a
    // sheet, and a missing name without an extension.
    for (const std::string name : {"junk.cue", "missing.cue", "disc.bin", "nothing-here"}) {
        const ScopedVariable variable("QUILLBAY_CD", disc.path(name));
        const auto service = createSystemMediaService();
        const std::uint32_t code =
            service->sendString("open cdaudio alias cd wait shareable", nullptr, 0);
        EXPECT_NE(code, 0u) << name;
        const std::string message = service->errorString(code);
        // The message must name both the variable and the path, so that the user can tell which
        // setting to correct.
        EXPECT_NE(message.find("QUILLBAY_CD"), std::string::npos) << message;
        EXPECT_NE(message.find(disc.path(name)), std::string::npos) << message;
        EXPECT_EQ(service->sendString("status cd mode", nullptr, 0),
                  static_cast<std::uint32_t>(MciError::DeviceNotOpen))
            << "a failed open must leave no device behind";
    }
}

// The program's argument names the disc as the variable does, and wins over it.
TEST(SystemMediaService, TheDiscNamedOnTheCommandLineWinsOverTheEnvironment)
{
    DiscImageFixture disc;
    const std::string three = disc.write("three", {{75 * 4}, {75 * 4}, {75 * 4}});
    const std::string two = disc.write("two", {{75 * 4}, {75 * 4}});
    {
        // The variable names a good disc of two tracks, so the answer 3 can come only from the
        // argument.
        const ScopedVariable variable("QUILLBAY_CD", two);
        const auto service = createSystemMediaService(three);
        ask(*service, "open cdaudio alias cd wait shareable");
        EXPECT_EQ(ask(*service, "status cd number of tracks wait"), "3");
    }
    {
        const ScopedVariable variable("QUILLBAY_CD", two);
        // An argument that cannot be read does not fall back to the good disc in the variable: the
        // open fails and names the argument's path.
        const auto service = createSystemMediaService(disc.path("missing.cue"));
        const std::uint32_t code =
            service->sendString("open cdaudio alias cd wait shareable", nullptr, 0);
        EXPECT_EQ(code, static_cast<std::uint32_t>(MciError::ImageUnreadable));
        EXPECT_NE(service->errorString(code).find(disc.path("missing.cue")), std::string::npos);
    }
}

// Another image put in while the program runs: what cannot be used is refused
// with its reason and leaves the disc that was in; a good one takes its place.
TEST(SystemMediaService, AnotherImageReplacesTheDiscOnlyWhenItCanBeUsed)
{
    DiscImageFixture disc;
    const std::string three = disc.write("three", {{75 * 4}, {75 * 4}, {75 * 4}});
    const std::string two = disc.write("two", {{75 * 4}, {75 * 5}});
    disc.writeText("junk.cue", "this is not a cue sheet\n");
    disc.writeText("disc.bin", std::string(2352, '\0'));
    const auto service = createSystemMediaService(three);
    ImageDiscChanger changer(*service);
    std::string error;
    // The changer works on an open device, so even a good image is refused before the open
    // command.
    EXPECT_FALSE(changer.changeDisc(two, error)) << "nothing is open yet";
    ask(*service, "open cdaudio alias cd wait shareable");
    ask(*service, "set cd time format tmsf wait");
    // Track 3 is a position other than the start, so the loop can show that a refused image leaves
    // the position alone as well as the disc.
    ask(*service, "seek cd to 3");

    for (const std::string name : {"junk.cue", "missing.toc", "disc.bin"}) {
        // Cleared so that each name is judged by its own message and not by one left from the name
        // before.
        error.clear();
        EXPECT_FALSE(changer.changeDisc(disc.path(name), error)) << name;
        EXPECT_NE(error.find(disc.path(name)), std::string::npos) << error;
        EXPECT_EQ(error.back(), '.') << error;
        EXPECT_EQ(ask(*service, "status cd number of tracks wait"), "3") << name;
        EXPECT_EQ(ask(*service, "status cd position"), "03:00:00:00") << name;
    }

    ASSERT_TRUE(changer.changeDisc(two, error)) << error;
    // The new disc differs in track count and in the length of track 2 (5 seconds, not 4). The
    // position returns to the start of track 1, since the old one, track 3, does not exist on a
    // disc of two tracks.
    EXPECT_EQ(ask(*service, "status cd number of tracks wait"), "2");
    EXPECT_EQ(ask(*service, "status cd length track 2"), "00:05:00");
    EXPECT_EQ(ask(*service, "status cd position"), "01:00:00:00");
}

} // namespace
