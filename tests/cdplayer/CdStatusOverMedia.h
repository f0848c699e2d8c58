#pragma once

#include "FakeDialogs.h"
#include "FakeMediaService.h"
#include "RecordingCdView.h"
#include "cdplayer/CdClient.h"
#include "cdplayer/CdState.h"
#include "cdplayer/CdStatus.h"
#include "cdplayer/MciChannel.h"

#include <vector>

// The status update through the channel and the typed client, shown on a
// recording view, over the fake media service in one of its modes: replies
// from a table the test fills in, or the interpreter over a drive of the
// given track lengths.
struct CdStatusOverMedia
{
    CdStatusOverMedia() = default;
    explicit CdStatusOverMedia(const std::vector<int>& trackSeconds) : media(trackSeconds) {}

    FakeMediaService media;
    FakeDialogs dialogs;
    MciChannel mci{media, dialogs};
    CdClient client{mci};
    RecordingCdView display;
    CdStatus status{client, display};
    const CdState& cd = status.state();
};
