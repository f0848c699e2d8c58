#include "clock/Alarm.h"

#include "clock/ClockText.h"
#include "clock/DateValue.h"
#include "platform/Beeper.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ProductName.h"

namespace {

const QString Title = QLatin1String(ProductName);

} // namespace

Alarm::Alarm(const ClockServices& services, const QLocale& locale)
    : m_services(services), m_locale(locale), m_parser(locale)
{
}

void Alarm::clear()
{
    m_varAlarmAt = QString();
}

QString Alarm::settingText() const
{
    if (const auto* text = std::get_if<QString>(&m_varAlarmAt))
        return *text;
    const double value = std::get<double>(m_varAlarmAt);
    // A two-digit year outside the range that two digits read back as would
    // come back as another date when the user confirms the default.
    const int year = datevalue::date(value).year();
    const bool fullYear =
        year < DateTimeParser::FirstTwoDigitYear || year >= DateTimeParser::FirstTwoDigitYear + 100;
    return clocktext::generalDate(value, m_locale, fullYear);
}

void Alarm::setAlarmTime()
{
    const QString entered =
        m_services.dialogs.input(QStringLiteral("Enter time for alarm to go off. ex. 5:25:00 PM"),
                                 QStringLiteral("Enter Alarm Time"), settingText());
    m_varAlarmAt = entered;
    if (entered.isEmpty())
        return;
    const auto value = m_parser.value(entered);
    if (!value) {
        m_services.dialogs.message(QStringLiteral("The time you entered was not valid."), Title);
        return;
    }
    m_varAlarmAt = *value;
}

void Alarm::CheckAlarm()
{
    const double t = datevalue::timeOfDay(m_services.clock.now().time());
    const double* at = std::get_if<double>(&m_varAlarmAt);
    // A text setting compares above every time of day: never due, always
    // re-arming.
    const bool due = at && t >= *at;
    if (due && !m_intAlarmRang) {
        for (int i = 0; i < AlarmBeeps; ++i)
            m_services.beeper.beep();
        m_services.dialogs.message(QStringLiteral("ALARM SET --- Go Do What You Were Going To Do!"),
                                   Title);
        m_intAlarmRang = true;
    } else if (!due) {
        m_intAlarmRang = false;
    }
}
