#pragma once

#include "platform/ScreenSaver.h"

// Starts the screen saver through the session bus (the freedesktop service,
// then GNOME's), and on X11 through the X server's own screen saver when
// neither service answers. The X server's counts as answering only while it
// is switched on (a time-out other than 0): "xset s off" means the user has
// no screen saver.
class DesktopScreenSaver : public ScreenSaver
{
public:
    bool start() override;
};
