#include "platform/linux/SystemBeeper.h"

#include "platform/media/sound/SoundOutputs.h"

#include <QApplication>
#include <cstdio>

SystemBeeper::SystemBeeper() = default;
SystemBeeper::~SystemBeeper() = default;

void SystemBeeper::beep()
{
    // The X11 bell follows the desktop's bell settings (a sound, or a flash
    // for those who do not hear it), but many desktops and X servers keep it
    // silent; the tone makes the beep heard wherever a sound server runs.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QApplication::beep();
    if (!m_tone && !m_toneFailed) {
        std::string error;
        m_tone = makeToneBeeper(error);
        m_toneFailed = !m_tone;
        if (m_toneFailed)
            std::fprintf(stderr, "quillbay: beeps sound without their tone: %s\n", error.c_str());
    }
    if (m_tone)
        m_tone->beep();
}
