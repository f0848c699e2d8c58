#pragma once

#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// Records every box the program shows and answers input boxes from a queue
// (an empty queue answers as Cancel does: empty text).
class FakeDialogs : public Dialogs
{
public:
    struct Message
    {
        QString text;
        QString title;
        Icon icon;
        const QObject* owner;
    };
    struct Input
    {
        QString prompt;
        QString title;
        QString defaultText;
        const QObject* owner;
    };

    std::vector<Message> messages;
    std::vector<Input> inputs;
    std::deque<QString> answers;
    std::function<void()> onMessage; // runs while the box would be open

    void message(const QString& text, const QString& title, Icon icon = Icon::None,
                 const QObject* owner = nullptr) override
    {
        messages.push_back({text, title, icon, owner});
        if (onMessage)
            onMessage();
    }

    QString input(const QString& prompt, const QString& title, const QString& defaultText,
                  const QObject* owner = nullptr) override
    {
        inputs.push_back({prompt, title, defaultText, owner});
        if (answers.empty())
            return QString();
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
