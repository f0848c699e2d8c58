#pragma once

#include <QString>
#include <array>

// The CD player's buttons, by their control names.
enum class CdButton
{
    play,
    pause,
    ff,
    rew,
    ftrack,
    btrack,
    stopbtn,
    eject
};

// The transport group, in the order the status update switches it.
inline constexpr std::array<CdButton, 7> TransportButtons{
    CdButton::play,   CdButton::pause,  CdButton::ff,     CdButton::rew,
    CdButton::ftrack, CdButton::btrack, CdButton::stopbtn};

// What the CD player shows: which buttons can be pressed, and the three
// displays (the track-and-time box, the disc summary and the track length).
class CdView
{
public:
    virtual ~CdView() = default;

    virtual void setButtonEnabled(CdButton button, bool enabled) = 0;
    virtual void setTimeWindow(const QString& text) = 0;
    virtual void setTotalplay(const QString& text) = 0;
    virtual void setTracktime(const QString& text) = 0;
    // Tooltips: the whole track-and-time text with the track's names, and
    // the disc's names (empty: no tooltip).
    virtual void setTimeWindowTip(const QString& text) = 0;
    virtual void setTotalplayTip(const QString& text) = 0;
};
