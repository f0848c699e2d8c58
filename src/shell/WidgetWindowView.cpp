#include "shell/WidgetWindowView.h"

#include "shell/SingleWindow.h"

#include <QWidget>

void WidgetWindowView::hideWindow()
{
    m_window.hide();
}

void WidgetWindowView::minimizeWindow()
{
    m_window.showMinimized();
}

void WidgetWindowView::showWindow()
{
    // Whatever took the window away (Minimize to the tray, the window
    // manager's iconify, a tray that went and left it minimized, other
    // windows on top), this brings it back in one way.
    bringToFront(&m_window);
}
