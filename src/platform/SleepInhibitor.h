#pragma once

// Keeps the desktop from going idle (screen saver, screen lock) or to sleep
// while held. Nothing is shown when the desktop offers no way to do so.
class SleepInhibitor
{
public:
    virtual ~SleepInhibitor() = default;

    // Takes or gives back the inhibition; asking for what is already so
    // does nothing.
    virtual void setInhibited(bool inhibited) = 0;
    // Gives it back before returning, for the program's end, when no event
    // loop will run again.
    virtual void releaseNow() = 0;
};
