#pragma once

// Leaves the program at once: no further event handler runs, no window gets
// its close handling, nothing more is sent to any device.
class ProcessExit
{
public:
    virtual ~ProcessExit() = default;
    virtual void exitNow(int code) = 0;
};
