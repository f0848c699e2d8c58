#include "shell/ProgramEnd.h"

#include "platform/ProcessExit.h"
#include "platform/SleepInhibitor.h"
#include "shell/Tray.h"

void ProgramEnd::now(int exitCode)
{
    m_tray.RemoveTrayIcon();
    m_sleep.releaseNow();
    m_exit.exitNow(exitCode);
}
