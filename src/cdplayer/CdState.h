#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The main window's CD player state, under the names the status update and
// the transport buttons share. CdStatus alone writes it; the buttons ask it
// for the changes they make.
struct CdState
{
    bool intDiscLoaded = false;
    bool intPlaying = false;
    bool intDoorOpen = false;
    bool devicePaused = false;  // the device's mode at the last update was "paused"
    std::int16_t volume = 1000; // the sound's, in thousandths of full, as last read
    std::int32_t lngFfSeconds = 0;
    std::int16_t intTrack = 0;
    std::int16_t intMinute = 0;
    std::int16_t intSecond = 0;
    std::int16_t intFrame = 0; // the frame (1/75 s) within that second, where the reply gives it
    std::int16_t intTrackCount = 0;
    QStringList strTrackLength; // entry n - 1 holds track n's length reply
    // Entry n - 1 holds track n's length in frames, where its reply reads as one.
    QList<std::optional<std::int64_t>> trackFrames;
    // The disc's and the tracks' names (entry n - 1 for track n); empty where unknown.
    QString strDiscTitle;
    QString strDiscPerformer;
    QStringList strTrackTitle;
    QStringList strTrackPerformer;
};
