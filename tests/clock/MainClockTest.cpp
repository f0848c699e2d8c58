/*
 * Drives the main window with a fake platform underneath. The tests set the fake clock, send the
 * timer's timeout by hand and then read the label, the window title and what the dialogs and the
 * beeper recorded. The fixture loads a fresh window before each test, so colours, styles and
 * alarms start anew each time. Within one test that state carries over from step to step, and
 * later checks build on earlier ones.
 */
#include "FakePlatform.h"
#include "app/frmmain.h"
#include "clock/ClockText.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

const QString Ringing = QStringLiteral("ALARM SET --- Go Do What You Were Going To Do!");

// The clock's texts follow the default locale, which the window reads when
// it is made.
struct UsLocale
{
    UsLocale() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    // The default locale belongs to the whole process, so it is set back to the system's for
    // whatever runs next.
    ~UsLocale() { QLocale::setDefault(QLocale::system()); }
};

// The order of the members matters: the locale is set and the fakes exist before the window is
// built, and the window is destroyed before both.
struct MainClockTest : ::testing::Test
{
    UsLocale locale;
    FakePlatform fakes;
    Platform platform = fakes.platform();
    frmmain window{platform};
    const MainControls& c = window.controls();

    // A failed load ends the test here, and its body does not run.
    void SetUp() override { ASSERT_TRUE(window.load()); }

    // One tick of Timer1, as its timeout delivers it.
    void tick() { QMetaObject::invokeMethod(c.Timer1, "timeout"); }

    // The date stays the same, so going from 17:25 to 0:00 sets the clock back to the start of
    // that day, not on to the next.
    void at(QTime time) { fakes.clock.current = QDateTime(QDate(1998, 12, 19), time); }

    QColor clockColor() const { return c.lblTime->palette().color(QPalette::WindowText); }

    // Counts over the whole test and compares the full text, so other messages don't count and a
    // second alarm makes the total 2.
    int rings() const
    {
        return static_cast<int>(std::count_if(fakes.dialogs.messages.begin(),
                                              fakes.dialogs.messages.end(),
                                              [](const auto& m) { return m.text == Ringing; }));
    }

    void setAlarm(const QString& entry)
    {
        // The answer is queued first because the click itself brings up the prompt that takes it.
        fakes.dialogs.answers.push_back(entry);
        QTest::mouseClick(c.Command1, Qt::LeftButton);
    }
};

TEST_F(MainClockTest, BarsColourTheClockFromAllThreeValues)
{
    struct Case
    {
        int red, green, blue;
    };
    // A bar signals only when its value changes. From 100,0,0 to 100,50,0 only the green bar does,
    // and the red 100 has to come from a bar that stayed silent.
    const Case cases[] = {{255, 255, 255}, {0, 0, 255},   {0, 0, 0},   {100, 0, 0},
                          {100, 50, 0},    {100, 50, 25}, {5, 20, 240}};
    EXPECT_EQ(clockColor(), QColor(0, 0, 0));
    for (const Case& k : cases) {
        c.hsbRed->setValue(k.red);
        c.hsbGreen->setValue(k.green);
        c.hsbBlue->setValue(k.blue);
        EXPECT_EQ(clockColor(), QColor(k.red, k.green, k.blue));
    }
}

TEST_F(MainClockTest, ArrowsAndTroughStepTheBars)
{
    c.hsbGreen->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(clockColor(), QColor(0, 5, 0));
    // A page step is 20 on top of the single step of 5, which gives 25.
    c.hsbGreen->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(clockColor(), QColor(0, 25, 0));
    c.hsbGreen->setFocus();
    QTest::keyClick(c.hsbGreen, Qt::Key_End);
    EXPECT_EQ(clockColor(), QColor(0, 255, 0));
}

TEST_F(MainClockTest, DraggingTheThumbRecoloursAtEveryPosition)
{
    window.show();
    QScrollBar* bar = c.hsbRed;
    // The style finds the thumb from these values, and the bar's own method for filling them in is
    // protected, so they are copied by hand.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                     QStyle::SC_ScrollBarSlider, bar);
    ASSERT_TRUE(thumb.isValid());

    // With tracking off, only the drag notifications tell of the positions
    // before the thumb is released.
    bar->setTracking(false);
    QPoint point = thumb.center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, point);
    int last = 0;
    for (int step = 0; step < 4; ++step) {
        // Four moves of an eighth cover half the bar. The thumb starts at the left and stays short
        // of the right end, where the position would stop growing.
        point += QPoint(bar->width() / 8, 0);
        QTest::mouseMove(bar, point);
        const int red = clockColor().red();
        EXPECT_GT(red, last) << "step " << step;
        EXPECT_EQ(red, bar->sliderPosition());
        last = red;
    }
    EXPECT_EQ(bar->value(), 0); // not released yet
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, point);
    EXPECT_EQ(clockColor(), QColor(bar->value(), 0, 0));
    // Releasing the thumb turns the last dragged position into the bar's value.
    EXPECT_EQ(bar->value(), last);
}

TEST_F(MainClockTest, StyleBoxesSwitchOnlyTheirOwnStyle)
{
    const QFont designed = c.lblTime->font();
    struct Case
    {
        QCheckBox* box;
        bool bold, italic, underline;
    };
    // Each click toggles one box and the others keep their state. The fourth row clears bold while
    // italic and underline stay on from the rows before.
    const Case cases[] = {
        {c.chkbold, true, false, false},     {c.chkitalic, true, true, false},
        {c.chkunderlined, true, true, true}, {c.chkbold, false, true, true},
        {c.chkitalic, false, false, true},   {c.chkunderlined, false, false, false},
    };
    for (const Case& k : cases) {
        QTest::mouseClick(k.box, Qt::LeftButton);
        const QFont font = c.lblTime->font();
        EXPECT_EQ(font.bold(), k.bold);
        EXPECT_EQ(font.italic(), k.italic);
        EXPECT_EQ(font.underline(), k.underline);
        EXPECT_EQ(font.family(), designed.family());
        EXPECT_EQ(font.pointSizeF(), designed.pointSizeF());
    }
}

TEST_F(MainClockTest, TickShowsTheDateAndTimeAndTheMinimizedTitle)
{
    window.show();
    at(QTime(17, 25, 0));
    tick();
    EXPECT_EQ(c.lblTime->text(), "12/19/98\n5:25:00 PM");

    window.setWindowState(Qt::WindowMinimized);
    // The title changes with the window state, before any tick arrives.
    EXPECT_EQ(window.windowTitle(), "05:25 PM");
    at(QTime(17, 26, 0));
    tick();
    EXPECT_EQ(window.windowTitle(), "05:26 PM");
    EXPECT_EQ(c.lblTime->text(), "12/19/98\n5:25:00 PM"); // untouched while minimized

    window.setWindowState(Qt::WindowNoState);
    // Restoring brings the title back at once, but the label waits for the next tick.
    EXPECT_EQ(window.windowTitle(), "Quillbay");
    tick();
    EXPECT_EQ(c.lblTime->text(), "12/19/98\n5:26:00 PM");

    // A hidden window is not minimized: its label stays current.
    window.hide();
    at(QTime(0, 0, 0));
    tick();
    EXPECT_EQ(c.lblTime->text(), "12/19/98");
    EXPECT_EQ(window.windowTitle(), "Quillbay");
}

TEST_F(MainClockTest, StartUpLeavesNoAlarmSet)
{
    for (QTime time : {QTime(0, 0), QTime(12, 0), QTime(23, 59, 59)}) {
        at(time);
        tick();
    }
    EXPECT_EQ(rings(), 0);
    // Beeps are checked apart from messages, so a beep without a box fails too.
    EXPECT_EQ(fakes.beeper.requests, 0);
}

TEST_F(MainClockTest, TicksDuringTheAlarmMessageAreSkipped)
{
    window.show();
    at(QTime(17, 0));
    setAlarm(QStringLiteral("5:25:00 PM"));
    ASSERT_EQ(fakes.dialogs.inputs.size(), 1u);

    // Keeps the callback from nesting: if one of the ticks below opened a second box, it would
    // return at once and rings() would show 2 instead of the test recursing.
    bool boxOpen = false;
    fakes.dialogs.onMessage = [&] {
        // The box's own event loop would deliver these ticks.
        if (boxOpen)
            return;
        boxOpen = true;
        for (int second = 1; second <= 3; ++second) {
            at(QTime(17, 25, second));
            tick();
        }
        boxOpen = false;
    };
    at(QTime(17, 25, 0));
    tick();
    EXPECT_EQ(rings(), 1);
    EXPECT_EQ(fakes.beeper.requests, 886);
    // The callback leaves the clock at 17:25:03, and the label shows that time rather than the
    // 17:25:00 at which the tick began.
    EXPECT_EQ(c.lblTime->text(), "12/19/98\n5:25:03 PM"); // the tick itself goes on after the box
    tick();
    EXPECT_EQ(rings(), 1);
}

TEST_F(MainClockTest, AlarmRingsWhileMinimizedOrHidden)
{
    window.show();
    at(QTime(17, 0));
    // An entry without seconds rings at second 0 of its minute.
    setAlarm(QStringLiteral("5:25 PM"));
    window.setWindowState(Qt::WindowMinimized);
    at(QTime(17, 25, 0));
    tick();
    EXPECT_EQ(rings(), 1);

    window.setWindowState(Qt::WindowNoState);
    window.hide();
    at(QTime(0, 0, 0));
    tick(); // re-armed at midnight
    at(QTime(17, 25, 0));
    tick();
    EXPECT_EQ(rings(), 2);
    // The beeper's count is a running total too, so the second ring must add as many requests as
    // the first.
    EXPECT_EQ(fakes.beeper.requests, 2 * 886);
}

} // namespace
