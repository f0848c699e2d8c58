#pragma once

#include "platform/ScreenSaver.h"

// Starts the screen saver through the session bus (the freedesktop service,
// then GNOME's), and on X11 through the X server's own screen saver when
// neither service answers.
class DesktopScreenSaver : public ScreenSaver
{
public:
    void start() override;
};
