#include "app/frmmain.h"

#include "app/DroppedDisc.h"
#include "app/MainLayout.h"
#include "app/ToolServices.h"
#include "platform/InstanceLock.h"
#include "platform/ProductName.h"
#include "platform/SystemFacts.h"
#include "shell/ZoomEffects.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QPushButton>
#include <QTimer>
#include <QWindowStateChangeEvent>

QIcon frmmain::programIcon()
{
    return QIcon(QStringLiteral(":/icons/quillbay.svg"));
}

frmmain::frmmain(Platform& platform, const QIcon& icon)
    : m_platform(platform), m_c(layoutMain(this, icon)), m_tray(platform.tray),
      m_windowCommands(m_windowView, shellServices(platform)),
      m_programEnd(m_tray, platform.sleepInhibitor, platform.processExit),
      m_mci(platform.media, platform.dialogs), m_cdClient(m_mci),
      m_calculator(calculatorServices(platform)), m_keypad(m_calculator, m_c),
      m_cdPanel(m_c, m_cdClient, cdPlayerServices(platform), QLocale::system()),
      m_clock(this, m_c, clockServices(platform), QLocale())
{
    connectMenu();
    setAcceptDrops(true);
}

bool frmmain::load(const QString& discNamed)
{
    m_discNamed = discNamed;
    if (!runStartup(*this, m_cdClient))
        return false;
    // Only a program that has its CD device shows up in the desktop's media controls.
    m_platform.mediaRemote.publish(m_cdPanel.mediaControls(), m_playerApplication);
    return true;
}

void frmmain::connectMenu()
{
    connect(m_c.shrink, &QAction::triggered, this, [this] { m_windowCommands.shrinkClick(); });
    connect(m_c.saver, &QAction::triggered, this, [this] { m_windowCommands.saverClick(); });
    connect(m_c.about, &QAction::triggered, this, [this] { m_about.show(); });
    connect(m_c.help, &QAction::triggered, this, [this] { m_help.show(); });
    connect(m_c.Command2, &QPushButton::clicked, this, &frmmain::Command2Click);
    connect(m_c.seek, &QAction::triggered, this, &frmmain::seekClick);
}

void frmmain::AddTrayIcon()
{
    m_tray.AddTrayIcon();
}

bool frmmain::anotherInstanceRunning()
{
    return m_platform.instanceLock.anotherInstanceRunning();
}

void frmmain::handOverToRunningInstance()
{
    m_platform.mediaRemote.handOver(m_discNamed);
}

void frmmain::stopTimer1()
{
    m_c.Timer1->stop();
}

void frmmain::setCdStartState()
{
    m_cdPanel.setStartState();
}

void frmmain::startTimer1()
{
    m_c.Timer1->start();
}

void frmmain::startTimer2()
{
    m_c.Timer2->start();
}

void frmmain::ExpandEffect(int steps)
{
    zoom::ExpandEffect(m_platform.screenOverlay, zoom::screenRectangle(*this),
                       centralWidget()->palette().color(QPalette::Window), steps);
}

void frmmain::CollapseEffect(int steps)
{
    zoom::CollapseEffect(m_platform.screenOverlay, zoom::screenRectangle(*this),
                         palette().color(QPalette::WindowText), steps);
}

void frmmain::clearAlarmSetting()
{
    m_clock.clearAlarmSetting();
}

void frmmain::setCalculatorStartState()
{
    m_calculator.setStartState();
}

void frmmain::endProgram(int exitCode)
{
    m_programEnd.now(exitCode);
}

void frmmain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        resizeHandling(static_cast<QWindowStateChangeEvent*>(event)->oldState(), windowState());
}

void frmmain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A showing changes no state. Some window managers map a window they
    // restore before they clear its iconic state, so it can come while the
    // window still counts as minimized.
    resizeHandling(windowState(), windowState());
}

// Decided from the change, not from the state at the moment of the
// notification: only the change into the minimized state plays the collapse
// and shows the time; any other notification outside that state shows the
// name.
void frmmain::resizeHandling(Qt::WindowStates before, Qt::WindowStates now)
{
    const bool wasMinimized = before.testFlag(Qt::WindowMinimized);
    const bool minimized = now.testFlag(Qt::WindowMinimized);
    if (minimized && !wasMinimized) {
        CollapseEffect(300);
        ShowTitleTime();
    } else if (!minimized) {
        setWindowTitle(QLatin1String(ProductName));
    }
}

void frmmain::ShowTitleTime()
{
    m_clock.ShowTitleTime();
}

void frmmain::closeEvent(QCloseEvent* event)
{
    event->accept();
    endProgram(0);
}

void frmmain::seekClick()
{
    // One copy, created at its first opening and kept until the program ends.
    if (!m_vodAvav) {
        m_platform.systemFacts.readDrives();
        m_vodAvav = std::make_unique<VodAvav>(fileSearchServices(m_platform), m_programEnd,
                                              m_platform.systemFacts.driveMountPaths());
    }
    bringToFront(m_vodAvav.get());
}

void frmmain::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedDiscImage(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmmain::dropEvent(QDropEvent* event)
{
    const QString image = droppedDiscImage(event->mimeData());
    if (image.isEmpty())
        return;
    event->acceptProposedAction();
    // The drag source waits for the drop to finish; the disc is read after.
    QTimer::singleShot(0, this, [this, image] { m_cdPanel.changeDisc(image); });
}

// The information window is made, and gathers its facts, the first time it
// is asked for; later requests show that same window again.
void frmmain::Command2Click()
{
    if (!m_frmSystemInfo)
        m_frmSystemInfo = std::make_unique<frmSystemInfo>(systemInfoServices(m_platform));
    bringToFront(m_frmSystemInfo.get());
}
