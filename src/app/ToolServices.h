#pragma once

#include "calculator/CalculatorServices.h"
#include "cdplayer/CdPlayerServices.h"
#include "clock/ClockServices.h"
#include "filesearch/FileSearchServices.h"
#include "shell/ShellServices.h"
#include "sysinfo/SystemInfoServices.h"

struct Platform;

// Each tool's services, taken from the program's platform: the one place
// that says which tool uses which service.
ClockServices clockServices(const Platform& platform);
CdPlayerServices cdPlayerServices(const Platform& platform);
CalculatorServices calculatorServices(const Platform& platform);
FileSearchServices fileSearchServices(const Platform& platform);
SystemInfoServices systemInfoServices(const Platform& platform);
ShellServices shellServices(const Platform& platform);
