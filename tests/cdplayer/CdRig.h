#pragma once

#include "FakeCdDrive.h"
#include "FakeDialogs.h"
#include "QStringPrinter.h"
#include "RecordingCdDisplay.h"
#include "cdplayer/CdState.h"
#include "cdplayer/CdStatus.h"
#include "cdplayer/CdTransport.h"
#include "cdplayer/MciChannel.h"

#include <QLocale>
#include <algorithm>
#include <vector>

// The status update and the buttons over a drive the test controls, in the
// state the start-up leaves them in.
struct CdRig
{
    explicit CdRig(std::vector<int> trackSeconds, QLocale locale = QLocale::c())
        : drive(std::move(trackSeconds)), transport(mci, cd, status, dialogs, std::move(locale))
    {
        cd.lngFfSeconds = 5;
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
        drive.frame = drive.at(track, minute, second);
        drive.mode = playing ? FakeCdDrive::Mode::playing : FakeCdDrive::Mode::stopped;
        status.UpdateCdStatus();
        sent();
    }

    FakeCdDrive drive;
    FakeDialogs dialogs;
    MciChannel mci{drive, dialogs};
    CdState cd;
    RecordingCdDisplay display;
    CdStatus status{mci, cd, display};
    CdTransport transport;
    std::size_t seen = 0;
};

// Twelve tracks; track 3 is 4:00 long, track 4 is 3:35.
inline const std::vector<int> TwelveTracks{200, 185, 240, 215, 180, 190,
                                           205, 230, 175, 260, 195, 210};
