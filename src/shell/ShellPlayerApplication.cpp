#include "shell/ShellPlayerApplication.h"

#include "shell/ProgramEnd.h"
#include "shell/WindowCommands.h"

void ShellPlayerApplication::raiseMainWindow()
{
    m_commands.trayActivity();
}

void ShellPlayerApplication::quitProgram()
{
    m_programEnd.now(0);
}
