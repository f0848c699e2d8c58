#include "platform/SystemBeeper.h"

#include "platform/ToneBeeper.h"

#include <QApplication>

SystemBeeper::SystemBeeper() = default;
SystemBeeper::~SystemBeeper() = default;

void SystemBeeper::beep()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QApplication::beep();
        return;
    }
    if (!m_tone)
        m_tone = std::make_unique<ToneBeeper>();
    m_tone->beep();
}
