#include "cdplayer/CdPlayerPanel.h"

#include "cdplayer/CdClient.h"
#include "platform/SleepInhibitor.h"
#include "ui/OwnRepaint.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

CdPlayerPanel::CdPlayerPanel(const CdPlayerControls& controls, CdClient& client,
                             const CdPlayerServices& services, QLocale locale)
    : m_c(controls), m_client(client), m_sleep(services.sleep), m_status(client, *this),
      m_transport(client, m_status, services.dialogs, std::move(locale)),
      m_discChange(services.discs, client, m_status, services.dialogs),
      m_mediaControls(m_status.state(), *this, services.remote, services.clock)
{
    QObject::connect(m_c.Timer2, &QTimer::timeout, m_c.Timer2,
                     [this] { runHandler([this] { m_status.UpdateCdStatus(); }); });
    onClick(m_c.play, &CdTransport::playClick);
    onClick(m_c.pause, &CdTransport::pauseClick);
    onClick(m_c.stopbtn, &CdTransport::stopbtnClick);
    onClick(m_c.btrack, &CdTransport::btrackClick);
    onClick(m_c.ftrack, &CdTransport::ftrackClick);
    onClick(m_c.rew, &CdTransport::rewClick);
    onClick(m_c.ff, &CdTransport::ffClick);
    onClick(m_c.eject, &CdTransport::ejectClick);
    onClick(m_c.Command4, &CdTransport::Command4Click);
}

void CdPlayerPanel::onClick(QPushButton* button, void (CdTransport::*handler)())
{
    QObject::connect(button, &QPushButton::clicked, button, [this, handler] {
        runHandler([this, handler] { (m_transport.*handler)(); });
    });
}

bool CdPlayerPanel::runHandler(const std::function<void()>& handler)
{
    if (!m_guard.run(handler))
        return false;
    m_status.readVolume();
    m_mediaControls.statusUpdated();
    m_sleep.setInhibited(state().intPlaying);
    return true;
}

void CdPlayerPanel::changeDisc(const QString& imagePath)
{
    if (!runHandler([this, imagePath] { m_discChange.changeDisc(imagePath); }))
        QTimer::singleShot(250, m_c.Timer2, [this, imagePath] { changeDisc(imagePath); });
}

bool CdPlayerPanel::isEnabled(CdButton which) const
{
    return button(which)->isEnabled();
}

void CdPlayerPanel::press(CdButton which)
{
    // A mouse cannot reach a button behind an open box either.
    if (QApplication::activeModalWidget())
        return;
    // click() does nothing on a disabled button and runs the same handler a mouse click does.
    button(which)->click();
}

void CdPlayerPanel::moveBy(std::int64_t seconds)
{
    QPushButton* mirrored = seconds < 0 ? m_c.rew : m_c.ff;
    if (QApplication::activeModalWidget() || !mirrored->isEnabled())
        return;
    runHandler([this, seconds] { m_transport.moveBy(seconds); });
}

void CdPlayerPanel::toTrackStart()
{
    if (QApplication::activeModalWidget() || !m_c.rew->isEnabled())
        return;
    runHandler([this] { m_transport.toTrackStart(); });
}

void CdPlayerPanel::setVolume(int thousandths)
{
    if (QApplication::activeModalWidget())
        return;
    runHandler([this, thousandths] { m_client.setVolume(thousandths); });
}

QPushButton* CdPlayerPanel::button(CdButton which) const
{
    switch (which) {
    case CdButton::play:
        return m_c.play;
    case CdButton::pause:
        return m_c.pause;
    case CdButton::ff:
        return m_c.ff;
    case CdButton::rew:
        return m_c.rew;
    case CdButton::ftrack:
        return m_c.ftrack;
    case CdButton::btrack:
        return m_c.btrack;
    case CdButton::stopbtn:
        return m_c.stopbtn;
    case CdButton::eject:
        return m_c.eject;
    }
    return nullptr;
}

void CdPlayerPanel::setButtonEnabled(CdButton which, bool enabled)
{
    button(which)->setEnabled(enabled);
}

void CdPlayerPanel::setTimeWindow(const QString& text)
{
    QLineEdit* box = m_c.timeWindow;
    const QString before = box->text();
    if (before == text)
        return;
    auto set = [&] {
        box->setText(text);
        // The box is narrower than its text: show the beginning, the bracketed track.
        box->setCursorPosition(0);
    };
    // A new time behind a beginning wider than the whole box (the same
    // track) changes nothing shown, so the box is not drawn again for it.
    qsizetype same = 0;
    while (same < before.size() && same < text.size() && before[same] == text[same])
        ++same;
    if (same >= m_timeShown.hiddenFrom(before, *box))
        ownrepaint::withheld(box, set);
    else
        set();
}

qsizetype CdPlayerPanel::ShownBeginning::hiddenFrom(const QString& text, const QWidget& box)
{
    // The width of a beginning depends on its letters alone, so a text that
    // starts with the one measured last has the same answer. Letters only
    // add width (the box holds digits, brackets, a colon and a blank).
    if (m_from >= 0 && m_width == box.width() && m_font == box.font() &&
        text.startsWith(m_beginning))
        return m_from;
    const QFontMetricsF metrics(box.font());
    m_from = -1;
    for (qsizetype n = 1; n <= text.size(); ++n) {
        if (metrics.horizontalAdvance(text.left(n)) > box.width()) {
            m_from = n;
            break;
        }
    }
    if (m_from < 0)
        return text.size() + 1;
    m_beginning = text.left(m_from);
    m_width = box.width();
    m_font = box.font();
    return m_from;
}

void CdPlayerPanel::setTotalplay(const QString& text)
{
    m_c.totalplay->setText(text);
}

void CdPlayerPanel::setTracktime(const QString& text)
{
    m_c.tracktime->setText(text);
}

void CdPlayerPanel::setTimeWindowTip(const QString& text)
{
    // Called at every status update; only a change is passed on.
    if (m_c.timeWindow->toolTip() != text)
        m_c.timeWindow->setToolTip(text);
}

void CdPlayerPanel::setTotalplayTip(const QString& text)
{
    m_c.totalplay->setToolTip(text);
}
