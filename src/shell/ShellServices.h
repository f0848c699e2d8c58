#pragma once

class Dialogs;
class ScreenSaver;
class TrayIcon;

// The platform services the window commands (Minimize, Start Screen Saver,
// the tray icon) use, made from the program's Platform in one place
// (app/ToolServices.cpp).
struct ShellServices
{
    TrayIcon& tray;
    ScreenSaver& screenSaver;
    Dialogs& dialogs;
};
