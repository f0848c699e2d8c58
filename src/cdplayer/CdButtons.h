#pragma once

#include "cdplayer/CdView.h"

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
};
