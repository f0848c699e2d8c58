#pragma once

#include "platform/DesktopFiles.h"

#include <QString>
#include <QUrl>
#include <vector>

// Records what the program hands to the desktop: "open", "openWith" and
// "showInFolder", each with its file.
class FakeDesktopFiles : public DesktopFiles
{
public:
    struct Call
    {
        QString what;
        QUrl file;
        bool operator==(const Call&) const = default;
    };

    std::vector<Call> calls;
    bool opens = true;   // whether an opener can be started
    bool chooser = true; // whether the desktop can ask for an application

    bool open(const QUrl& file) override
    {
        calls.push_back({QStringLiteral("open"), file});
        return opens;
    }
    bool canOpenWith() override { return chooser; }
    bool openWith(const QUrl& file) override
    {
        calls.push_back({QStringLiteral("openWith"), file});
        return chooser;
    }
    void showInFolder(const QUrl& file) override
    {
        calls.push_back({QStringLiteral("showInFolder"), file});
    }
};
