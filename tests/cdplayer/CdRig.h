#pragma once

#include "CdStatusOverMedia.h"
#include "QStringPrinter.h"
#include "cdplayer/CdTransport.h"

#include <QLocale>
#include <algorithm>
#include <vector>

// The status update and the buttons over the media service, on a drive and a
// sound clock the test controls, in the state the start-up leaves them in.
struct CdRig : CdStatusOverMedia
{
    explicit CdRig(const std::vector<int>& trackSeconds, QLocale locale = QLocale::c())
        : CdStatusOverMedia(trackSeconds), transport(client, status, dialogs, std::move(locale))
    {
        status.setStartState();
    }

    // The commands sent since the last call.
    std::vector<std::string> sent()
    {
        std::vector<std::string> result(drive.commands.begin() + seen, drive.commands.end());
        seen = drive.commands.size();
        return result;
    }

    // Reads the disc and leaves the command log empty.
    void load()
    {
        status.UpdateCdStatus();
        sent();
    }

    // The drive stands at the given place, playing or not, and one update saw it.
    void standAt(int track, int minute, int second, bool playing)
    {
        const std::string where =
            std::to_string(track) + ':' + std::to_string(minute) + ':' + std::to_string(second);
        drive.run((playing ? "play cd from " : "seek cd to ") + where);
        status.UpdateCdStatus();
        sent();
    }

    // The media service, as the drive the tests play.
    FakeMediaService& drive = media;
    CdTransport transport;
    std::size_t seen = 0;
};

// Twelve tracks; track 3 is 4:00 long, track 4 is 3:35.
inline const std::vector<int> TwelveTracks{200, 185, 240, 215, 180, 190,
                                           205, 230, 175, 260, 195, 210};
