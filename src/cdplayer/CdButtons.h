#pragma once

#include "cdplayer/CdView.h"

#include <QString>
#include <cstdint>

// The CD player's buttons as something other than the mouse presses them:
// each press runs the button's own handler under the same guard, and does
// nothing while the button is disabled or a box is open.
class CdButtons
{
public:
    virtual ~CdButtons() = default;

    virtual bool isEnabled(CdButton button) const = 0;
    virtual void press(CdButton button) = 0;
    // Moves by the given seconds as rewind and fast forward do, when they
    // could be pressed.
    virtual void moveBy(std::int64_t seconds) = 0;
    // Goes back to the start of the current track, when rewind could be
    // pressed.
    virtual void toTrackStart() = 0;
    // Puts the disc image in and plays it from track 1 (CdDiscChange), once
    // no other handler of the player runs.
    virtual void changeDisc(const QString& imagePath) = 0;
    // Sets the sound's volume in thousandths of full, as a mixer would.
    virtual void setVolume(int thousandths) = 0;
};
