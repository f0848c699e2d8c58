#pragma once

#include "platform/Dialogs.h"

// The boxes of one window: every box shown through it belongs to that window.
// A window hands this to its behaviour, which then needs to know no window.
class WindowDialogs : public Dialogs
{
public:
    WindowDialogs(Dialogs& dialogs, const QObject* window) : m_dialogs(dialogs), m_window(window) {}

    void message(const QString& text, const QString& title, Icon icon = Icon::None,
                 const QObject* owner = nullptr) override
    {
        m_dialogs.message(text, title, icon, owner ? owner : m_window);
    }

    QString input(const QString& prompt, const QString& title, const QString& defaultText,
                  const QObject* owner = nullptr) override
    {
        return m_dialogs.input(prompt, title, defaultText, owner ? owner : m_window);
    }

private:
    Dialogs& m_dialogs;
    const QObject* m_window;
};
