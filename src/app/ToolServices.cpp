#include "app/ToolServices.h"

#include "platform/Platform.h"

ClockServices clockServices(const Platform& platform)
{
    return {.clock = platform.clock, .dialogs = platform.dialogs, .beeper = platform.beeper};
}

CdPlayerServices cdPlayerServices(const Platform& platform)
{
    return {.dialogs = platform.dialogs,
            .remote = platform.mediaRemote,
            .sleep = platform.sleepInhibitor,
            .clock = platform.clock,
            .discs = platform.discChanger};
}

CalculatorServices calculatorServices(const Platform& platform)
{
    return {.dialogs = platform.dialogs};
}

FileSearchServices fileSearchServices(const Platform& platform)
{
    return {.folders = platform.folderReader,
            .dialogs = platform.dialogs,
            .desktop = platform.desktopFiles};
}

SystemInfoServices systemInfoServices(const Platform& platform)
{
    return {.facts = platform.systemFacts};
}

ShellServices shellServices(const Platform& platform)
{
    return {
        .tray = platform.tray, .screenSaver = platform.screenSaver, .dialogs = platform.dialogs};
}
