#pragma once

#include "platform/InstanceLock.h"

// Says what otherInstance says.
class FakeInstanceLock : public InstanceLock
{
public:
    bool otherInstance = false;
    bool anotherInstanceRunning() override { return otherInstance; }
};
