#pragma once

#include "FakeProcessExit.h"
#include "FakeSleepInhibitor.h"
#include "FakeTrayIcon.h"
#include "shell/ProgramEnd.h"
#include "shell/Tray.h"

// The program's one end over fakes: the exit codes are recorded in
// exit.exits, the icon's removal in icon.calls and the sleep's release in
// sleep.calls, and the test goes on.
struct RecordedProgramEnd
{
    FakeTrayIcon icon;
    Tray tray{icon};
    FakeSleepInhibitor sleep;
    FakeProcessExit exit;
    ProgramEnd end{tray, sleep, exit};
};
