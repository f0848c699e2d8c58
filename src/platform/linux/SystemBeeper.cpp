#include "platform/linux/SystemBeeper.h"

#include "platform/linux/ToneBeeper.h"

#include <QApplication>

SystemBeeper::SystemBeeper() = default;
SystemBeeper::~SystemBeeper() = default;

void SystemBeeper::beep()
{
    // The X11 bell follows the desktop's bell settings (a sound, or a flash
    // for those who do not hear it), but many desktops and X servers keep it
    // silent; the tone makes the beep heard wherever a sound server runs.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QApplication::beep();
    if (!m_tone)
        m_tone = std::make_unique<ToneBeeper>();
    m_tone->beep();
}
