#pragma once

#include "cdplayer/CdView.h"

#include <map>
#include <utility>
#include <vector>

// Keeps what the CD player shows, and the order in which buttons were switched.
class RecordingCdView : public CdView
{
public:
    std::vector<std::pair<CdButton, bool>> switches;
    std::map<CdButton, bool> enabled{{CdButton::eject, true}};
    QString timeWindow = QStringLiteral("[00]");
    QString totalplay;
    QString tracktime;
    QString timeWindowTip;
    QString totalplayTip;

    void setButtonEnabled(CdButton button, bool on) override
    {
        switches.emplace_back(button, on);
        enabled[button] = on;
    }
    void setTimeWindow(const QString& text) override { timeWindow = text; }
    void setTotalplay(const QString& text) override { totalplay = text; }
    void setTracktime(const QString& text) override { tracktime = text; }
    void setTimeWindowTip(const QString& text) override { timeWindowTip = text; }
    void setTotalplayTip(const QString& text) override { totalplayTip = text; }

    bool transportEnabled() const
    {
        for (const CdButton button : TransportButtons)
            if (!enabled.count(button) || !enabled.at(button))
                return false;
        return true;
    }
    bool transportDisabled() const
    {
        for (const CdButton button : TransportButtons)
            if (enabled.count(button) && enabled.at(button))
                return false;
        return true;
    }
};
