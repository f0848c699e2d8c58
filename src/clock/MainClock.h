#pragma once

#include "clock/Alarm.h"
#include "clock/ClockControls.h"
#include "clock/ClockDisplay.h"
#include "clock/ClockLayout.h"
#include "clock/ClockServices.h"
#include "clock/ClockView.h"
#include "platform/ReentryGuard.h"

#include <QLocale>
#include <QObject>

class QMainWindow;

// The main window's clock and alarm controls wired to their behaviours:
// Timer1's tick (alarm check, then display update), the colour bars, the
// style boxes and the "Set Alarm Time" button.
class MainClock : public QObject, private ClockView
{
public:
    MainClock(QMainWindow* window, const ClockControls& controls, const ClockServices& services,
              const QLocale& locale);

    void clearAlarmSetting() { m_alarm.clear(); }
    void ShowTitleTime() { m_display.ShowTitleTime(); }

    const Alarm& alarm() const { return m_alarm; }

private:
    void Timer1Tick();
    void ApplyClockColor();
    void ApplyClockBold();
    void ApplyClockItalic();
    void ApplyClockUnderline();

    bool isMinimized() const override;
    QString title() const override;
    void setTitle(const QString& title) override;
    void setTimeText(const QString& text) override;
    // Lays the clock text out again for a new font.
    void relayTimeText();
    // Puts the laid-out text on the clock, drawing again only what changed.
    void showOnClock(const QString& shown);

    QMainWindow* m_window;
    const ClockControls& m_c;
    ClockLayout m_layout; // the clock text on one line or two
    // The clock text as last given, before it was laid out: a tick within the
    // same second measures nothing again.
    QString m_timeText;
    ClockDisplay m_display;
    Alarm m_alarm;
    ReentryGuard m_guard;
};
