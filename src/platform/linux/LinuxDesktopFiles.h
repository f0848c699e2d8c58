#pragma once

#include "platform/DesktopFiles.h"

// The freedesktop.org ways: the default application through xdg-open (and
// the desktop portal where Qt uses one), the portal's OpenURI chooser for
// Open With, and the file manager's org.freedesktop.FileManager1 service.
// Calls on the session bus are made without waiting for the answer, since a
// service may first have to be started.
class LinuxDesktopFiles : public DesktopFiles
{
public:
    bool open(const QUrl& file) override;
    bool canOpenWith() override;
    bool openWith(const QUrl& file) override;
    void showInFolder(const QUrl& file) override;
};
