#pragma once

// Tells whether another instance of the program already runs for this user.
class InstanceLock
{
public:
    virtual ~InstanceLock() = default;

    // The first call takes the lock when it is free; the lock is then held
    // until the process ends.
    virtual bool anotherInstanceRunning() = 0;
};
