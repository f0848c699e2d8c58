#pragma once

#include "shell/WindowCommands.h"

class QWidget;

// The window commands carried out on a top-level widget: hidden, minimized,
// or brought back to the front.
class WidgetWindowView : public WindowCommandsView
{
public:
    explicit WidgetWindowView(QWidget& window) : m_window(window) {}

    void hideWindow() override;
    void minimizeWindow() override;
    void showWindow() override;

private:
    QWidget& m_window;
};
