#pragma once

class Beeper;
class Clock;
class DesktopFiles;
class Dialogs;
class InstanceLock;
class MediaService;
class ProcessExit;
class ScreenOverlay;
class ScreenSaver;
class SystemFacts;
class TrayIcon;

// The platform services the windows reach the system through. main() fills
// it with the real implementations; tests fill it with fakes.
struct Platform
{
    Dialogs& dialogs;
    MediaService& media;
    TrayIcon& tray;
    ScreenSaver& screenSaver;
    InstanceLock& instanceLock;
    Clock& clock;
    ProcessExit& processExit;
    ScreenOverlay& screenOverlay;
    SystemFacts& systemFacts;
    Beeper& beeper;
    DesktopFiles& desktopFiles;
};
