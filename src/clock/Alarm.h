#pragma once

#include "clock/ClockServices.h"
#include "clock/DateTimeParser.h"

#include <QLocale>
#include <QString>
#include <variant>

// The number of beeps when the alarm rings.
constexpr int AlarmBeeps = 886;

// The alarm setting: text (empty, or an entry that was not a date or time),
// which sets no alarm, or a date-time value.
using AlarmSetting = std::variant<QString, double>;

// The alarm: the setting dialog of the "Set Alarm Time" button, and the
// check of every clock tick that rings once when the time of day reaches
// the setting and re-arms when it falls below it again.
class Alarm
{
public:
    Alarm(const ClockServices& services, const QLocale& locale);

    // Sets no alarm (empty text).
    void clear();

    // Asks for the alarm time and stores what the user gave.
    void setAlarmTime();

    void CheckAlarm();

    const AlarmSetting& varAlarmAt() const { return m_varAlarmAt; }
    bool intAlarmRang() const { return m_intAlarmRang; }

private:
    QString settingText() const;

    ClockServices m_services;
    QLocale m_locale;
    DateTimeParser m_parser;
    AlarmSetting m_varAlarmAt;
    bool m_intAlarmRang = false;
};
