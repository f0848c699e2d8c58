#pragma once

// Asks the desktop to start the user's screen saver.
class ScreenSaver
{
public:
    virtual ~ScreenSaver() = default;
    // False when nothing on the desktop answered the request.
    virtual bool start() = 0;
};
