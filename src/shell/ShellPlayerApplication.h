#pragma once

#include "platform/MediaPlayerRemote.h"

class ProgramEnd;
class WindowCommands;

// What the desktop's media controls ask of the program as a whole: Raise
// brings the main window up as activity over the tray icon does, Quit ends
// the program in its one way.
class ShellPlayerApplication : public MediaPlayerApplication
{
public:
    ShellPlayerApplication(WindowCommands& commands, ProgramEnd& programEnd)
        : m_commands(commands), m_programEnd(programEnd)
    {
    }

    void raiseMainWindow() override;
    void quitProgram() override;

private:
    WindowCommands& m_commands;
    ProgramEnd& m_programEnd;
};
