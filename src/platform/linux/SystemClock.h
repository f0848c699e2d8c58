#pragma once

#include "platform/Clock.h"

// The clock of the machine, in its local time zone.
class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
