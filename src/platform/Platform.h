#pragma once

class Beeper;
class Clock;
class DesktopFiles;
class Dialogs;
class DiscChanger;
class FolderReader;
class InstanceLock;
class MediaPlayerRemote;
class MediaService;
class ProcessExit;
class ScreenOverlay;
class ScreenSaver;
class SleepInhibitor;
class SystemFacts;
class TrayIcon;

// The platform services the windows reach the system through. main() fills
// it with the real implementations; tests fill it with fakes. Filled by
// designated initializers, so that no service can take another's place.
struct Platform
{
    Dialogs& dialogs;
    MediaService& media;
    DiscChanger& discChanger;
    TrayIcon& tray;
    ScreenSaver& screenSaver;
    InstanceLock& instanceLock;
    Clock& clock;
    ProcessExit& processExit;
    ScreenOverlay& screenOverlay;
    SystemFacts& systemFacts;
    Beeper& beeper;
    FolderReader& folderReader;
    DesktopFiles& desktopFiles;
    MediaPlayerRemote& mediaRemote;
    SleepInhibitor& sleepInhibitor;
};
