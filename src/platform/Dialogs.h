#pragma once

#include <QString>

class QObject;

// The program's modal message box and input box. Everything that asks the
// user something goes through here, so tests can answer instead.
//
// A box belongs to the window it is about (owner), so that answering it
// brings up that window and not the main window over it; without an owner
// it belongs to the main window.
class Dialogs
{
public:
    enum class Icon
    {
        None,
        Exclamation
    };

    virtual ~Dialogs() = default;

    // A modal box with an OK button only; returns when the user closed it.
    virtual void message(const QString& text, const QString& title, Icon icon = Icon::None,
                         const QObject* owner = nullptr) = 0;

    // A modal box with a prompt, a default text, OK and Cancel. Cancel gives empty text.
    virtual QString input(const QString& prompt, const QString& title, const QString& defaultText,
                          const QObject* owner = nullptr) = 0;
};
