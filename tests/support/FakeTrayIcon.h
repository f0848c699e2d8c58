#pragma once

#include "platform/TrayIcon.h"

#include <QString>
#include <vector>

// Records the icon calls: "add <tip>", "modify <tip>", "remove". A tray
// host shows the icon unless a test takes it away. A test touches the icon
// with activity() and takes its host away with hostLost(); both tell the
// listener, if one was set.
class FakeTrayIcon : public TrayIcon
{
public:
    std::vector<QString> calls;
    bool host = true;
    TrayIconListener* listener = nullptr;

    void activity()
    {
        if (listener)
            listener->trayActivity();
    }
    void hostLost()
    {
        if (listener)
            listener->trayHostLost();
    }

    void add(const QString& tip) override { calls.push_back(QStringLiteral("add ") + tip); }
    void modify(const QString& tip) override { calls.push_back(QStringLiteral("modify ") + tip); }
    void remove() override { calls.push_back(QStringLiteral("remove")); }
    bool hostAvailable() const override { return host; }
    void setListener(TrayIconListener& l) override { listener = &l; }
};
