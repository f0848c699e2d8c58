#pragma once

#include "platform/Clock.h"

#include <QDateTime>

// Stands still at current until a test moves it.
class FakeClock : public Clock
{
public:
    QDateTime current = QDateTime(QDate(1998, 12, 19), QTime(17, 25, 0));
    QDateTime now() const override { return current; }
};
