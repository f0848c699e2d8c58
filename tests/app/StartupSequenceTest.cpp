/*
 * Runs runStartup against fakes and checks the order of its steps, its result and the boxes it
 * shows. The steps write to the fixture's log directly; media commands reach the same log through
 * CdClient, MciChannel and the fake service's hook. Each test sets its failing answers or the
 * other instance first, then calls runStartup once, which returns true when start up may go on.
 */
#include "app/StartupSequence.h"

#include "FakeDialogs.h"
#include "FakeMediaService.h"
#include "cdplayer/CdClient.h"
#include "cdplayer/MciChannel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Writes every step and every media command into one log, so the test sees
// their interleaving.
class RecordingSteps : public StartupSteps
{
public:
    explicit RecordingSteps(std::vector<std::string>& log) : m_log(log) {}

    bool otherInstance = false;

    void AddTrayIcon() override { m_log.push_back("tray add"); }
    // The question is logged as well as answered, so the tests can pin when it is asked: after
    // "close all" and before Timer1 is stopped.
    bool anotherInstanceRunning() override
    {
        m_log.push_back("instance test");
        return otherInstance;
    }
    void handOverToRunningInstance() override { m_log.push_back("hand over"); }
    void stopTimer1() override { m_log.push_back("stop Timer1"); }
    void setCdStartState() override { m_log.push_back("cd start state"); }
    void startTimer1() override { m_log.push_back("start Timer1"); }
    void startTimer2() override { m_log.push_back("start Timer2"); }
    void ExpandEffect(int steps) override { m_log.push_back("expand " + std::to_string(steps)); }
    void clearAlarmSetting() override { m_log.push_back("alarm setting"); }
    void setCalculatorStartState() override { m_log.push_back("calculator state"); }
    // Unlike a real exit this returns to runStartup, so a log that stops at "end 0" proves that no
    // further step was run.
    void endProgram(int code) override { m_log.push_back("end " + std::to_string(code)); }

private:
    std::vector<std::string>& m_log;
};

struct Startup : ::testing::Test
{
    // Members are built in this order and destroyed in reverse: the log comes before the steps
    // that keep a reference to it, and the channel before the client made from it.
    std::vector<std::string> log;
    RecordingSteps steps{log};
    FakeMediaService media;
    FakeDialogs dialogs;
    MciChannel channel{media, dialogs};
    CdClient cd{channel};

    void SetUp() override
    {
        media.onCommand = [this](const std::string& command) { log.push_back("mci " + command); };
        media.messages[263] = "The specified device is not open or is not recognized.";
    }
};

TEST_F(Startup, RunsEveryStepInOrder)
{
    EXPECT_TRUE(runStartup(steps, cd));
    const std::vector<std::string> expected = {
        "tray add",
        "mci close all",
        "instance test",
        "stop Timer1",
        "cd start state",
        "mci open cdaudio alias cd wait shareable",
        "mci set cd time format tmsf wait",
        "start Timer1",
        "start Timer2",
        "expand 3000",
        "expand 2000",
        "expand 1000",
        "expand 600",
        "expand 300",
        "alarm setting",
        "calculator state",
    };
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Startup, FailingCloseAllIsNotReported)
{
    // Answers are keyed by the bare command, without the "mci " that only the log adds.
    media.answers["close all"] = {263, ""};
    EXPECT_TRUE(runStartup(steps, cd));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Startup, SecondInstanceEndsSilentlyBeforeTouchingTheDevice)
{
    steps.otherInstance = true;
    EXPECT_FALSE(runStartup(steps, cd));
    const std::vector<std::string> expected = {"tray add", "mci close all", "instance test",
                                               "hand over", "end 0"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Startup, DeviceThatCannotBeOpenedShowsOneBoxThenEnds)
{
    media.answers["open cdaudio alias cd wait shareable"] = {263, ""};
    // The box is logged too, to show that it comes between the failed open and the end of the
    // program.
    dialogs.onMessage = [this] { log.push_back("box"); };
    EXPECT_FALSE(runStartup(steps, cd));
    const std::vector<std::string> tail(log.end() - 3, log.end());
    const std::vector<std::string> expected = {"mci open cdaudio alias cd wait shareable", "box",
                                               "end " + std::to_string(ExitNoCdDevice)};
    EXPECT_EQ(tail, expected);
    // An assertion that stops the test here, since the lines below read the first message.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("The specified device is not open or is not recognized."));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Quillbay"));
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::None);
}

TEST_F(Startup, FailingTimeFormatIsReportedAndStartUpGoesOn)
{
    media.answers["set cd time format tmsf wait"] = {263, ""};
    EXPECT_TRUE(runStartup(steps, cd));
    EXPECT_EQ(dialogs.messages.size(), 1u);
    // The last step of a full start is still reached, so this failure costs one box and nothing
    // more.
    EXPECT_EQ(log.back(), "calculator state");
}

} // namespace
