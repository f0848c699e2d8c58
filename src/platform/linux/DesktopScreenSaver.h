#pragma once

#include "platform/ScreenSaver.h"

// Starts the screen saver with the first of the desktop's ways that answers:
// the session bus's screen saver service (the freedesktop one, then
// GNOME's), xscreensaver, the desktop's own through xdg-screensaver, and on
// X11 the X server's own screen saver. The X server's counts as answering
// only while it is switched on (a time-out other than 0): "xset s off" means
// the user has no screen saver, and xscreensaver switches it off too.
class DesktopScreenSaver : public ScreenSaver
{
public:
    bool start() override;
};
