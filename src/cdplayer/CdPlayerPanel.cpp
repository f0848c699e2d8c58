#include "cdplayer/CdPlayerPanel.h"

#include "app/MainLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

CdPlayerPanel::CdPlayerPanel(const MainControls& controls, MciChannel& channel, CdState& state,
                             Dialogs& dialogs, QLocale locale)
    : m_c(controls), m_status(channel, state, *this),
      m_transport(channel, state, m_status, dialogs, std::move(locale))
{
    QObject::connect(m_c.Timer2, &QTimer::timeout, m_c.Timer2,
                     [this] { m_guard.run([this] { m_status.UpdateCdStatus(); }); });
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
        m_guard.run([this, handler] { (m_transport.*handler)(); });
    });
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
    m_c.timeWindow->setText(text);
    // The box is narrower than its text: show the beginning, the bracketed track.
    m_c.timeWindow->setCursorPosition(0);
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
