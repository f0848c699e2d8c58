#pragma once

#include "platform/DesktopFiles.h"

#include <memory>

class FileManagerProxy;
class PortalOpenUriProxy;

// The freedesktop.org ways: the default application through xdg-open (and
// the desktop portal where Qt uses one), the portal's OpenURI chooser for
// Open With, and the file manager's org.freedesktop.FileManager1 service.
// Calls on the session bus are made without waiting for the answer, since a
// service may first have to be started. Each service's proxy is made when
// it is first called, and kept.
class LinuxDesktopFiles : public DesktopFiles
{
public:
    LinuxDesktopFiles();
    ~LinuxDesktopFiles() override;

    bool open(const QUrl& file) override;
    bool canOpenWith() override;
    bool openWith(const QUrl& file) override;
    void showInFolder(const QUrl& file) override;

private:
    std::unique_ptr<PortalOpenUriProxy> m_openUri;
    std::unique_ptr<FileManagerProxy> m_fileManager;
};
