#include "clock/ClockDisplay.h"

#include "FakeClock.h"
#include "clock/ClockText.h"
#include "clock/ClockView.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class FakeClockView : public ClockView
{
public:
    bool minimized = false;
    QString shownTitle = QStringLiteral("Quillbay");
    std::vector<QString> titles; // every title written
    QString label;

    bool isMinimized() const override { return minimized; }
    QString title() const override { return shownTitle; }
    void setTitle(const QString& title) override
    {
        shownTitle = title;
        titles.push_back(title);
    }
    void setTimeText(const QString& text) override { label = text; }
};

class ClockDisplayTest : public testing::TestWithParam<const char*>
{
protected:
    QLocale locale{QString::fromLatin1(GetParam())};
    FakeClock clock;
    FakeClockView view;
    ClockDisplay display{clock, view, locale};

    void at(QTime time) { clock.current = QDateTime(QDate(1998, 12, 19), time); }
};

TEST_P(ClockDisplayTest, ShownWindowGetsTheGeneralDateInTheLabel)
{
    at(QTime(17, 25, 0));
    display.update();
    EXPECT_EQ(view.label, clocktext::generalDate(clock.current, locale));
    at(QTime(0, 0, 0, 250));
    display.update();
    EXPECT_EQ(view.label, locale.toString(QDate(1998, 12, 19), QLocale::ShortFormat));
    EXPECT_TRUE(view.titles.empty());
}

// Every tick writes the label; the text is that of the tick's own second,
// also where two ticks fall in one second or the second is the same on
// another day.
TEST_P(ClockDisplayTest, EveryTickGetsTheTextOfItsOwnSecond)
{
    const QDate day(1998, 12, 19);
    const QDateTime ticks[] = {
        QDateTime(day, QTime(17, 25, 0, 0)),
        QDateTime(day, QTime(17, 25, 0, 500)),
        QDateTime(day, QTime(17, 25, 0, 999)),
        QDateTime(day, QTime(17, 25, 1, 0)),
        QDateTime(day.addDays(1), QTime(17, 25, 1, 0)),
        QDateTime(day, QTime(23, 59, 59, 999)),
        QDateTime(day.addDays(1), QTime(0, 0, 0, 0)),
        QDateTime(day.addDays(1), QTime(0, 0, 0, 500)),
        QDateTime(day.addDays(1), QTime(0, 0, 1, 0)),
    };
    for (const QDateTime& tick : ticks) {
        clock.current = tick;
        view.label.clear();
        display.update();
        EXPECT_EQ(view.label, clocktext::generalDate(tick, locale))
            << tick.toString().toStdString();
    }
}

TEST_P(ClockDisplayTest, MinimizedWindowKeepsTheTitleCurrentToTheMinute)
{
    at(QTime(17, 25, 10));
    display.ShowTitleTime();
    view.minimized = true;
    view.label = QStringLiteral("untouched");
    const QString at1725 = clocktext::mediumTime(QTime(17, 25), locale);
    const QString at1726 = clocktext::mediumTime(QTime(17, 26), locale);

    struct Tick
    {
        QTime time;
        QString title;
    };
    // Only the minute of the hour counts: a whole hour later with no tick
    // between keeps the old hour until the minute changes.
    const Tick ticks[] = {
        {QTime(17, 25, 59, 500), at1725},
        {QTime(17, 26, 0), at1726},
        {QTime(17, 26, 30), at1726},
        {QTime(18, 26, 0), at1726},
        {QTime(18, 27, 0), clocktext::mediumTime(QTime(18, 27), locale)},
        {QTime(19, 26, 0), clocktext::mediumTime(QTime(19, 26), locale)},
    };
    for (const Tick& tick : ticks) {
        SCOPED_TRACE(tick.time.toString().toStdString());
        at(tick.time);
        display.update();
        EXPECT_EQ(view.shownTitle, tick.title);
    }
    EXPECT_EQ(view.titles.size(), 4u); // 17:25 at minimizing, 17:26, 18:27, 19:26
    EXPECT_EQ(view.label, "untouched");
}

TEST_P(ClockDisplayTest, MinimizedWindowWithAnotherTitleGetsTheTime)
{
    view.minimized = true;
    at(QTime(9, 5));
    display.update();
    EXPECT_EQ(view.shownTitle, clocktext::mediumTime(QTime(9, 5), locale));
}

INSTANTIATE_TEST_SUITE_P(Locales, ClockDisplayTest, testing::Values("en_US", "de_DE"));

} // namespace
