#pragma once

#include <QString>

// What the clock display needs of the main window: its minimized state, its
// title, and the clock label.
class ClockView
{
public:
    virtual ~ClockView() = default;
    virtual bool isMinimized() const = 0;
    virtual QString title() const = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void setTimeText(const QString& text) = 0;
};
