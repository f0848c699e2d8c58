#pragma once

// Asks the desktop to start the user's screen saver.
class ScreenSaver
{
public:
    virtual ~ScreenSaver() = default;
    virtual void start() = 0;
};
