#include "clock/ClockDisplay.h"

#include "clock/ClockText.h"
#include "clock/ClockView.h"
#include "platform/Clock.h"

ClockDisplay::ClockDisplay(const Clock& clock, ClockView& view, const QLocale& locale)
    : m_clock(clock), m_view(view), m_locale(locale), m_parser(locale), m_text(locale)
{
}

void ClockDisplay::update()
{
    const QDateTime now = m_clock.now();
    if (m_view.isMinimized()) {
        // Only the minute of the hour is compared: the title shows hours
        // and minutes, and it changes once a minute. A title that does not
        // read as a time is replaced too.
        const auto shown = m_parser.time(m_view.title());
        if (!shown || shown->minute() != now.time().minute())
            ShowTitleTime();
        return;
    }
    m_view.setTimeText(m_text.of(now));
}

void ClockDisplay::ShowTitleTime()
{
    m_view.setTitle(clocktext::mediumTime(m_clock.now().time(), m_locale));
}
