#pragma once

#include "platform/TrayIcon.h"

#include <QString>
#include <functional>
#include <vector>

// Records the icon calls: "add <tip>", "modify <tip>", "remove". A tray
// host shows the icon unless a test takes it away.
class FakeTrayIcon : public TrayIcon
{
public:
    std::vector<QString> calls;
    std::function<void()> activity;
    bool host = true;
    std::function<void()> hostLost;

    void add(const QString& tip) override { calls.push_back(QStringLiteral("add ") + tip); }
    void modify(const QString& tip) override { calls.push_back(QStringLiteral("modify ") + tip); }
    void remove() override { calls.push_back(QStringLiteral("remove")); }
    void setActivityHandler(std::function<void()> handler) override { activity = handler; }
    bool hostAvailable() const override { return host; }
    void setHostLostHandler(std::function<void()> handler) override { hostLost = handler; }
};
