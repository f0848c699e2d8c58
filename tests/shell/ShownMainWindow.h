#pragma once

#include "FakePlatform.h"
#include "app/frmmain.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

// The main window on fake platform services, started up and shown.
struct ShownMainWindow : ::testing::Test
{
    FakePlatform fakes;
    Platform platform = fakes.platform();
    frmmain window{platform};

    void SetUp() override
    {
        ASSERT_TRUE(window.load());
        window.show();
    }
};

// Lets windows closed with WA_DeleteOnClose go, as the event loop would.
inline void discardClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
