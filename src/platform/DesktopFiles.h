#pragma once

#include <QUrl>

// Hands files to the desktop: to the user's applications and file manager.
class DesktopFiles
{
public:
    virtual ~DesktopFiles() = default;

    // Opens a file with the desktop's default application for its type;
    // false when no opener could be started.
    virtual bool open(const QUrl& file) = 0;

    // Whether the desktop can ask the user which application to open a file with.
    virtual bool canOpenWith() = 0;
    // Asks the user for an application and opens the file with it; false
    // when the desktop could not be asked.
    virtual bool openWith(const QUrl& file) = 0;

    // Shows the file, selected, in the user's file manager, or where no file
    // manager takes such requests, opens its folder.
    virtual void showInFolder(const QUrl& file) = 0;
};
