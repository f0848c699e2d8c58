#pragma once

#include "platform/TrayIcon.h"

#include <QIcon>
#include <memory>

// The tray icon for the desktop the program runs on: Qt's, which speaks
// StatusNotifierItem, where a watcher for such items is on the session bus
// or the display is not X11; otherwise an XEmbed icon of the program's own.
std::unique_ptr<TrayIcon> makeDesktopTrayIcon(const QIcon& icon);
