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
    };
    struct Input
    {
        QString prompt;
        QString title;
        QString defaultText;
    };

    std::vector<Message> messages;
    std::vector<Input> inputs;
    std::deque<QString> answers;
    std::function<void()> onMessage; // runs while the box would be open

    void message(const QString& text, const QString& title, Icon icon) override
    {
        messages.push_back({text, title, icon});
        if (onMessage)
            onMessage();
    }

    QString input(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        inputs.push_back({prompt, title, defaultText});
        if (answers.empty())
            return QString();
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
