#pragma once

class Beeper;
class Clock;
class Dialogs;

// The platform services the clock and the alarm use, made from the
// program's Platform in one place (app/ToolServices.cpp).
struct ClockServices
{
    const Clock& clock;
    Dialogs& dialogs;
    Beeper& beeper;
};
