// The shown main window at rest: the timer ticks run their handlers, and only
// a display whose text changed is drawn again, by itself.

#include "FakePlatform.h"
#include "PaintRecorder.h"
#include "QStringPrinter.h"
#include "app/frmmain.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct IdleWindow : ::testing::Test
{
    FakePlatform fakes;
    Platform platform = fakes.platform();
    frmmain window{platform};
    const MainControls& c = window.controls();

    void SetUp() override
    {
        fakes.media.answerTwoTrackDisc();
        standAt("01:00:00:00", "stopped");
        ASSERT_TRUE(window.load());
        // The test delivers the ticks.
        c.Timer1->stop();
        c.Timer2->stop();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        tick(c.Timer1);
        tick(c.Timer2);
    }

    void standAt(const char* position, const char* mode)
    {
        fakes.media.answers["status cd position"] = {0, position};
        fakes.media.answers["status cd mode"] = {0, mode};
    }

    static void tick(QTimer* timer) { QMetaObject::invokeMethod(timer, "timeout"); }
};

TEST_F(IdleWindow, AClockTickRepaintsTheClockAloneAndOnlyWhenItsTextChanged)
{
    PaintRecorder recorder(&window);
    recorder.settle();

    const QString before = c.lblTime->text();
    tick(c.Timer1); // the same second
    EXPECT_EQ(c.lblTime->text(), before);
    EXPECT_EQ(recorder.paintedNow(), QStringList());

    fakes.clock.current = fakes.clock.current.addSecs(1);
    tick(c.Timer1);
    EXPECT_NE(c.lblTime->text(), before);
    // The alarm button below overlaps the clock's last pixel row; it is not
    // drawn again for a text that stays clear of it.
    EXPECT_EQ(recorder.paintedNow(), QStringList({"lblTime"}));
    EXPECT_EQ(recorder.laidOut, QStringList());
}

TEST_F(IdleWindow, ACdTickRepaintsTheTimeBoxAloneAndOnlyWhenThePositionMoved)
{
    PaintRecorder recorder(&window);
    recorder.settle();

    tick(c.Timer2); // stopped: nothing shown changes
    EXPECT_EQ(c.timeWindow->text(), "[01] 00:00");
    EXPECT_EQ(recorder.paintedNow(), QStringList());

    standAt("01:00:01:00", "playing");
    tick(c.Timer2);
    EXPECT_EQ(c.timeWindow->text(), "[01] 00:01");
    EXPECT_EQ(c.timeWindow->cursorPosition(), 0);
    EXPECT_EQ(recorder.paintedNow(), QStringList({"timeWindow"}));
    EXPECT_EQ(recorder.laidOut, QStringList());
}

} // namespace
