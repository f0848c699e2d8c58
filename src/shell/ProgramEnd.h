#pragma once

class ProcessExit;
class Tray;

// The one way the program ends, whatever ends it: the tray icon goes first,
// then the process leaves without running any other handler.
class ProgramEnd
{
public:
    ProgramEnd(Tray& tray, ProcessExit& exit) : m_tray(tray), m_exit(exit) {}

    void now(int exitCode = 0);

private:
    Tray& m_tray;
    ProcessExit& m_exit;
};
