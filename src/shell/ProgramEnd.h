#pragma once

class ProcessExit;
class SleepInhibitor;
class Tray;

// The one way the program ends, whatever ends it: the tray icon goes first,
// the desktop may sleep again, then the process leaves without running any
// other handler.
class ProgramEnd
{
public:
    ProgramEnd(Tray& tray, SleepInhibitor& sleep, ProcessExit& exit)
        : m_tray(tray), m_sleep(sleep), m_exit(exit)
    {
    }

    void now(int exitCode = 0);

private:
    Tray& m_tray;
    SleepInhibitor& m_sleep;
    ProcessExit& m_exit;
};
