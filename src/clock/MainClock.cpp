#include "clock/MainClock.h"

#include "ui/Look.h"
#include "ui/OwnRepaint.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtMath>

MainClock::MainClock(QMainWindow* window, const ClockControls& controls,
                     const ClockServices& services, const QLocale& locale)
    : QObject(window), m_window(window), m_c(controls), m_layout(locale),
      m_display(services.clock, *this, locale), m_alarm(services, locale)
{
    connect(m_c.Timer1, &QTimer::timeout, this, &MainClock::Timer1Tick);
    connect(m_c.Command1, &QPushButton::clicked, this, [this] { m_alarm.setAlarmTime(); });
    // Value changes cover arrows, trough, keyboard and release; sliderMoved
    // covers every position of a drag even if tracking is turned off.
    for (QScrollBar* bar : {m_c.hsbRed, m_c.hsbGreen, m_c.hsbBlue}) {
        connect(bar, &QScrollBar::valueChanged, this, &MainClock::ApplyClockColor);
        connect(bar, &QScrollBar::sliderMoved, this, &MainClock::ApplyClockColor);
    }
    connect(m_c.chkbold, &QCheckBox::toggled, this, &MainClock::ApplyClockBold);
    connect(m_c.chkitalic, &QCheckBox::toggled, this, &MainClock::ApplyClockItalic);
    connect(m_c.chkunderlined, &QCheckBox::toggled, this, &MainClock::ApplyClockUnderline);
}

void MainClock::Timer1Tick()
{
    // The alarm's message box runs a nested event loop in which Timer1 keeps
    // firing; those ticks are skipped so that one ringing stays one.
    m_guard.run([this] {
        m_alarm.CheckAlarm();
        m_display.update();
    });
}

void MainClock::ApplyClockColor()
{
    // The slider position is the one being dragged to; outside a drag it is
    // the value.
    const QColor color(m_c.hsbRed->sliderPosition(), m_c.hsbGreen->sliderPosition(),
                       m_c.hsbBlue->sliderPosition());
    look::setColors(m_c.lblTime, color, look::Navy);
}

void MainClock::ApplyClockBold()
{
    QFont font = m_c.lblTime->font();
    font.setBold(m_c.chkbold->isChecked());
    m_c.lblTime->setFont(font);
    relayTimeText();
}

void MainClock::ApplyClockItalic()
{
    QFont font = m_c.lblTime->font();
    font.setItalic(m_c.chkitalic->isChecked());
    m_c.lblTime->setFont(font);
    relayTimeText();
}

void MainClock::ApplyClockUnderline()
{
    QFont font = m_c.lblTime->font();
    font.setUnderline(m_c.chkunderlined->isChecked());
    m_c.lblTime->setFont(font);
    relayTimeText();
}

bool MainClock::isMinimized() const
{
    return m_window->isMinimized();
}

QString MainClock::title() const
{
    return m_window->windowTitle();
}

void MainClock::setTitle(const QString& title)
{
    m_window->setWindowTitle(title);
}

void MainClock::setTimeText(const QString& text)
{
    if (text == m_timeText)
        return;
    m_timeText = text;
    QLabel* label = m_c.lblTime;
    const int width = label->contentsRect().width() - 2 * label->margin();
    showOnClock(m_layout.laidOut(text, label->font(), width));
}

void MainClock::showOnClock(const QString& shown)
{
    QLabel* label = m_c.lblTime;
    const QString before = label->text();
    const qsizetype lineBreak = shown.indexOf(QLatin1Char('\n'));
    const bool sameFirstLine =
        lineBreak >= 0 && before.indexOf(QLatin1Char('\n')) == lineBreak &&
        QStringView(shown).left(lineBreak) == QStringView(before).left(lineBreak);
    if (!sameFirstLine) {
        label->setText(shown);
        return;
    }
    // The date above stays as it was drawn; only the time's line is drawn
    // again. The two lines stand centred one below the other, the second
    // from the middle down, moved up at most by a negative leading.
    ownrepaint::withheld(label, [&] { label->setText(shown); });
    QRect timeLine = label->contentsRect();
    const int leading = qCeil(qAbs(QFontMetricsF(label->font()).leading()));
    timeLine.setTop(timeLine.center().y() - leading - 1);
    label->update(timeLine);
}

void MainClock::relayTimeText()
{
    const QString text = m_timeText;
    m_timeText.clear();
    if (!text.isEmpty())
        setTimeText(text);
}
