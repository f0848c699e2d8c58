// The shown main window at rest: the timer ticks run their handlers, and only
// a display whose text changed is drawn again, by itself.

#include "FakePlatform.h"
#include "PaintRecorder.h"
#include "QStringPrinter.h"
#include "app/frmmain.h"

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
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

    // A part of a control as the window's backing store holds it after the
    // repaints so far (the offscreen screen grabs from there), and as drawing
    // all of the control afresh gives (which paints it once more). The alarm
    // button covers the clock's last row, outside its contents.
    QImage shownPixels(QWidget* control, const QRect& part)
    {
        const QPixmap all = window.screen()->grabWindow(window.winId());
        const QRect at(control->mapTo(&window, part.topLeft()), part.size());
        return all.copy(at).toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QImage freshPixels(QWidget* control, const QRect& part)
    {
        return control->grab(part).toImage().convertToFormat(QImage::Format_RGB32);
    }
    bool clockShownAsDrawn()
    {
        const QRect contents = c.lblTime->contentsRect();
        return shownPixels(c.lblTime, contents) == freshPixels(c.lblTime, contents);
    }
    bool timeBoxShownAsDrawn()
    {
        const QRect all = c.timeWindow->rect();
        return shownPixels(c.timeWindow, all) == freshPixels(c.timeWindow, all);
    }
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

TEST_F(IdleWindow, ANewSecondDrawsTheTimesLineAloneAndANewDateAllOfTheClock)
{
    PaintRecorder recorder(&window);
    recorder.settle();
    ASSERT_TRUE(c.lblTime->text().contains(QLatin1Char('\n'))) << "the date over the time";
    const QRect contents = c.lblTime->contentsRect();

    // Seconds that move on within the same date, across a minute and an
    // hour: the date's line above is left as drawn, and what the window
    // shows is what drawing the whole clock afresh shows.
    fakes.clock.current = QDateTime(QDate(2026, 12, 21), QTime(10, 59, 58));
    tick(c.Timer1);
    recorder.settle();
    for (int i = 0; i < 3; ++i) {
        fakes.clock.current = fakes.clock.current.addSecs(1);
        tick(c.Timer1);
        ASSERT_EQ(recorder.paintedNow(), QStringList({"lblTime"}));
        const QRect drawn = recorder.regions["lblTime"].boundingRect();
        EXPECT_GT(drawn.top(), contents.top() + contents.height() / 3) << i;
        EXPECT_EQ(drawn.bottom(), contents.bottom()) << i;
        EXPECT_TRUE(clockShownAsDrawn()) << i;
        recorder.settle();
    }

    // A new date draws all of the clock again.
    fakes.clock.current = fakes.clock.current.addDays(1);
    tick(c.Timer1);
    ASSERT_EQ(recorder.paintedNow(), QStringList({"lblTime"}));
    EXPECT_EQ(recorder.regions["lblTime"].boundingRect(), contents);
    EXPECT_TRUE(clockShownAsDrawn());
}

TEST_F(IdleWindow, ACdTickRepaintsTheTimeBoxAloneAndOnlyWhenWhatItShowsChanged)
{
    PaintRecorder recorder(&window);
    recorder.settle();

    tick(c.Timer2); // stopped: nothing shown changes
    EXPECT_EQ(c.timeWindow->text(), "[01] 00:00");
    EXPECT_EQ(recorder.paintedNow(), QStringList());

    // The box shows the bracketed track; a time that moves on behind it
    // changes the text (a screen reader reads it) but no pixel.
    for (const char* position : {"01:00:01:00", "01:00:59:00", "01:00:30:00"}) {
        standAt(position, "playing");
        tick(c.Timer2);
        EXPECT_EQ(c.timeWindow->text().mid(5), QString::fromLatin1(position).mid(3, 5));
        EXPECT_EQ(c.timeWindow->cursorPosition(), 0);
        EXPECT_EQ(recorder.paintedNow(), QStringList()) << position;
        EXPECT_EQ(recorder.laidOut, QStringList());
        EXPECT_TRUE(timeBoxShownAsDrawn()) << position;
        recorder.settle();
    }

    // The next track is drawn.
    standAt("02:00:00:00", "playing");
    tick(c.Timer2);
    EXPECT_EQ(c.timeWindow->text(), "[02] 00:00");
    EXPECT_EQ(recorder.paintedNow(), QStringList({"timeWindow"}));
    EXPECT_TRUE(timeBoxShownAsDrawn());
}

TEST_F(IdleWindow, ATimeBoxThatShowsTheWholeTimeDrawsEachNewSecond)
{
    PaintRecorder recorder(&window);
    standAt("01:00:01:00", "playing");
    tick(c.Timer2); // measured as the box shows it at first
    recorder.settle();

    // In a small enough font the whole time is in view, and what the box
    // shows is measured again for it.
    const QFont shown = c.timeWindow->font();
    QFont small = shown;
    small.setPointSizeF(5);
    c.timeWindow->setFont(small);
    ASSERT_LT(c.timeWindow->fontMetrics().horizontalAdvance(c.timeWindow->text()),
              c.timeWindow->contentsRect().width() - 4);
    recorder.settle();
    for (const char* position : {"01:00:02:00", "01:00:03:00"}) {
        standAt(position, "playing");
        tick(c.Timer2);
        EXPECT_EQ(recorder.paintedNow(), QStringList({"timeWindow"})) << position;
        EXPECT_TRUE(timeBoxShownAsDrawn()) << position;
        recorder.settle();
    }

    // In its own font again, the seconds are behind the track once more.
    c.timeWindow->setFont(shown);
    recorder.settle();
    standAt("01:00:04:00", "playing");
    tick(c.Timer2);
    EXPECT_EQ(c.timeWindow->text(), "[01] 00:04");
    EXPECT_EQ(recorder.paintedNow(), QStringList());
    EXPECT_TRUE(timeBoxShownAsDrawn());
}

} // namespace
