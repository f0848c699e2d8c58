#pragma once

// The system's standard beep. A request returns at once; requests that come
// faster than the sound can follow may overlap or be merged.
class Beeper
{
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};
