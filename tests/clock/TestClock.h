#pragma once

#include "platform/Clock.h"

#include <QDateTime>

// A clock that shows whatever the test sets.
class TestClock : public Clock
{
public:
    QDateTime current = QDateTime(QDate(2026, 12, 20), QTime(17, 0));
    QDateTime now() const override { return current; }
};
