#pragma once

#include "clock/DateTimeParser.h"
#include "clock/GeneralDateText.h"

#include <QLocale>
#include <QString>

class Clock;
class ClockView;

// The clock display update of every timer tick: the date and time in the
// clock label, or, while the window is minimized, the time of day in the
// window title, rewritten when the minute changes.
class ClockDisplay
{
public:
    ClockDisplay(const Clock& clock, ClockView& view, const QLocale& locale);

    void update();

    // Puts the current time of day into the title in the "Medium Time" form.
    void ShowTitleTime();

private:
    const Clock& m_clock;
    ClockView& m_view;
    QLocale m_locale;
    DateTimeParser m_parser;
    // The label's text depends on the local date and second alone, and the
    // timer ticks twice a second: the second tick in a second reuses it, and
    // a new second reuses the date's text and the minute's.
    GeneralDateText m_text;
};
