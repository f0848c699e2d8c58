#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The main window's CD player state, under the names the status update and
// the transport buttons share.
struct CdState
{
    bool intDiscLoaded = false;
    bool intPlaying = false;
    bool intDoorOpen = false;
    bool devicePaused = false;
    std::int16_t volume = 1000; // the sound's, in thousandths of full, as last read // the device's
                                // mode reply at the last update was "paused"
    std::int32_t lngFfSeconds = 0;
    std::int16_t intTrack = 0;
    std::int16_t intMinute = 0;
    std::int16_t intSecond = 0;
    std::int16_t intFrame = 0; // the frame (1/75 s) within that second, where the reply gives it
    std::int16_t intTrackCount = 0;
    QStringList strTrackLength; // entry n - 1 holds track n's length reply
    // The disc's and the tracks' names (entry n - 1 for track n); empty where unknown.
    QString strDiscTitle;
    QString strDiscPerformer;
    QStringList strTrackTitle;
    QStringList strTrackPerformer;
};
