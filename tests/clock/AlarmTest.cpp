#include "clock/Alarm.h"

#include "FakeBeeper.h"
#include "FakeClock.h"
#include "FakeDialogs.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const QString Ringing = QStringLiteral("ALARM SET --- Go Do What You Were Going To Do!");
const QString Invalid = QStringLiteral("The time you entered was not valid.");

class AlarmFixture
{
public:
    explicit AlarmFixture(const char* locale = "en_US")
        : alarm({clock, dialogs, beeper}, QLocale(QString::fromLatin1(locale)))
    {
        alarm.clear();
    }

    void at(int day, const char* time)
    {
        QTime t = QTime::fromString(QString::fromLatin1(time), QStringLiteral("HH:mm:ss.zzz"));
        if (!t.isValid())
            t = QTime::fromString(QString::fromLatin1(time), QStringLiteral("HH:mm:ss"));
        clock.current = QDateTime(QDate(2026, 12, 20).addDays(day), t);
    }

    void enter(const QString& answer)
    {
        dialogs.answers.push_back(answer);
        alarm.setAlarmTime();
    }

    int rings() const
    {
        return static_cast<int>(std::count_if(dialogs.messages.begin(), dialogs.messages.end(),
                                              [](const auto& m) { return m.text == Ringing; }));
    }

    FakeClock clock;
    FakeDialogs dialogs;
    FakeBeeper beeper;
    Alarm alarm;
};

// One step of a scenario: at a day and time, either an entry in the input
// box or a timer tick after which the alarm has rung so many times in all.
struct Step
{
    int day;
    const char* time;
    std::optional<const char*> entry;
    int rings;
};

Step enter(const char* time, const char* entry, int day = 0)
{
    return {day, time, entry, -1};
}

Step tick(const char* time, int rings, int day = 0)
{
    return {day, time, std::nullopt, rings};
}

struct Scenario
{
    const char* name;
    std::vector<Step> steps;
};

const Scenario scenarios[] = {
    {"NoSettingNeverRings",
     {tick("00:00:00", 0), tick("12:00:00", 0), tick("23:59:59.500", 0), tick("00:00:00", 0, 1)}},
    {"RingsOnceADayAtTheFirstTickAtOrAfterTheTime",
     {enter("17:00:00", "5:25:00 PM"), tick("17:00:00.500", 0), tick("17:24:59.500", 0),
      tick("17:25:00", 1), tick("17:25:00.500", 1), tick("17:25:30", 1), tick("23:59:59.500", 1),
      tick("00:00:00", 1, 1), tick("17:24:59.500", 1, 1), tick("17:25:00.400", 2, 1),
      tick("17:25:01", 2, 1)}},
    {"RingsWhenTheExactSecondWasMissed",
     {enter("17:00:00", "5:25 PM"), tick("17:24:59.900", 0), tick("17:25:03", 1)}},
    {"PassedTimeFromNoAlarmRingsAtTheNextTick",
     {enter("18:00:00", "5:25 PM"), tick("18:00:00.500", 1), tick("18:00:01", 1)}},
    {"PassedTimeWhileArmedRingsAtTheNextTick",
     {enter("18:00:00", "19:00"), tick("18:00:00.500", 0), enter("18:00:01", "17:25"),
      tick("18:00:01.500", 1)}},
    {"AfterRingingAnEarlierTimeWaitsForMidnight",
     {enter("17:00:00", "5:25 PM"), tick("17:25:00", 1), enter("17:30:00", "4:00 PM"),
      tick("17:30:00.500", 1), tick("23:59:59.500", 1), tick("00:00:00", 1, 1),
      tick("15:59:59.500", 1, 1), tick("16:00:00", 2, 1)}},
    {"AfterRingingALaterTimeRingsAtItsTime",
     {enter("17:00:00", "5:25 PM"), tick("17:25:00", 1), enter("17:30:00", "6:00 PM"),
      tick("17:30:00.500", 1), tick("17:59:59.500", 1), tick("18:00:00", 2)}},
    {"EmptyAnswerTurnsItOffAndADueEntryThenRingsAtOnce",
     {enter("17:00:00", "5:25 PM"), enter("17:10:00", ""), tick("17:25:00", 0), tick("17:30:00", 0),
      enter("17:31:00", "5:25 PM"), tick("17:31:00.500", 1), enter("17:32:00", ""),
      tick("17:32:00.500", 1), enter("17:33:00", "5:25 PM"), tick("17:33:00.500", 2)}},
    {"InvalidEntryTurnsItOff",
     {enter("17:00:00", "5:25 PM"), enter("17:10:00", "half past five"), tick("17:25:00", 0),
      tick("23:00:00", 0)}},
    {"InvalidEntryAfterRingingReArms",
     {enter("17:00:00", "5:25 PM"), tick("17:25:00", 1), enter("17:30:00", "later"),
      tick("17:30:00.500", 1), enter("17:31:00", "5:25 PM"), tick("17:31:00.500", 2)}},
    {"DateAfterTheStartNeverRings",
     {enter("00:00:00", "12/25/2026"), tick("00:00:00.500", 0), tick("23:59:59.500", 0),
      enter("12:00:00", "12/19/98 5:25 PM"), tick("17:25:00", 0)}},
    {"DateBeforeTheStartRingsAtTheNextTick",
     {enter("09:00:00", "12/29/1899"), tick("09:00:00.500", 1)}},
    {"MidnightRingsAtTheNextTickAndIsNeverReArmed",
     {enter("17:00:00", "12:00:00 AM"), tick("17:00:00.500", 1), tick("23:59:59.500", 1),
      tick("00:00:00", 1, 1), tick("00:00:00.500", 1, 1), tick("17:00:00", 1, 1)}},
};

void PrintTo(const Scenario& scenario, std::ostream* os)
{
    *os << scenario.name;
}

class AlarmScenario : public testing::TestWithParam<Scenario>
{
};

TEST_P(AlarmScenario, Rings)
{
    AlarmFixture f;
    int index = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(index++) + " day " + std::to_string(step.day) + " " +
                     step.time);
        f.at(step.day, step.time);
        if (step.entry) {
            f.enter(QString::fromUtf8(*step.entry));
            continue;
        }
        f.alarm.CheckAlarm();
        EXPECT_EQ(f.rings(), step.rings);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AlarmScenario, testing::ValuesIn(scenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Alarm, EachRingingIs886BeepsThenTheMessage)
{
    AlarmFixture f;
    std::vector<int> beepsAtMessage;
    f.dialogs.onMessage = [&] { beepsAtMessage.push_back(f.beeper.requests); };
    f.at(0, "17:00:00");
    f.enter("5:25 PM");
    f.at(0, "17:25:00");
    f.alarm.CheckAlarm();
    f.alarm.CheckAlarm();
    f.at(1, "17:25:00");
    f.alarm.CheckAlarm(); // still rung: no tick below the setting came between
    f.at(1, "00:00:00");
    f.alarm.CheckAlarm();
    f.at(1, "17:25:00");
    f.alarm.CheckAlarm();

    EXPECT_EQ(beepsAtMessage, (std::vector<int>{886, 2 * 886}));
    EXPECT_EQ(f.beeper.requests, 2 * 886);
    ASSERT_EQ(f.dialogs.messages.size(), 2u);
    EXPECT_EQ(f.dialogs.messages[0].text, Ringing);
    EXPECT_EQ(f.dialogs.messages[0].title, "Quillbay");
    EXPECT_EQ(f.dialogs.messages[0].icon, Dialogs::Icon::None);
    // The flag is set once the message is closed.
    EXPECT_TRUE(f.alarm.intAlarmRang());
}

TEST(Alarm, InvalidEntryIsReportedAndKeptAsText)
{
    AlarmFixture f;
    f.enter(" 5:25 XM");
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0].text, Invalid);
    EXPECT_EQ(f.dialogs.messages[0].title, "Quillbay");
    EXPECT_EQ(f.dialogs.messages[0].icon, Dialogs::Icon::None);
    EXPECT_EQ(f.alarm.varAlarmAt(), AlarmSetting(QStringLiteral(" 5:25 XM")));
}

TEST(Alarm, InputBoxOffersTheCurrentSetting)
{
    struct Case
    {
        const char* locale;
        const char* entry;
        const char* nextDefault;
    };
    const Case cases[] = {
        {"en_US", "", ""},
        {"en_US", "half past five", "half past five"},
        {"en_US", "5:25 PM", "5:25:00 PM"},
        {"en_US", "17:25:30", "5:25:30 PM"},
        {"en_US", "12:00:00 AM", "12:00:00 AM"},
        {"en_US", "12/25/2026", "12/25/26"},
        {"en_US", "12/19/98 5:25 PM", "12/19/98 5:25:00 PM"},
        // A year two digits would read back as another one keeps all four.
        {"en_US", "7/4/1850", "7/4/1850"},
        {"en_US", "1/1/2050 6:00 AM", "1/1/2050 6:00:00 AM"},
        {"de_DE", "5:25 PM", "17:25:00"},
        {"de_DE", "19.12.98 17:25", "19.12.98 17:25:00"},
        // Shown in the locale's own digits, read back the same.
        {"ar_EG", "5:25 PM", "٥:٢٥:٠٠ م"},
        {"fa_IR", "17:25", "۱۷:۲۵:۰۰"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " \"" + c.entry + "\"");
        AlarmFixture f(c.locale);
        f.enter(QString::fromUtf8(c.entry));
        const AlarmSetting stored = f.alarm.varAlarmAt();
        f.enter(QString::fromUtf8(c.nextDefault)); // confirming the default keeps the setting
        ASSERT_EQ(f.dialogs.inputs.size(), 2u);
        EXPECT_EQ(f.dialogs.inputs[0].defaultText, "");
        EXPECT_EQ(f.dialogs.inputs[1].defaultText, QString::fromUtf8(c.nextDefault));
        EXPECT_EQ(f.alarm.varAlarmAt(), stored);
    }
    AlarmFixture f;
    f.enter("5:25 PM");
    EXPECT_EQ(f.dialogs.inputs[0].title, "Enter Alarm Time");
    EXPECT_EQ(f.dialogs.inputs[0].prompt, "Enter time for alarm to go off. ex. 5:25:00 PM");
}

} // namespace
