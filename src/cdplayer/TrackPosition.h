#pragma once

// A place within a track: track, minute, second and frame, as the CD player
// navigates by them.
struct TrackPosition
{
    int track = 0;
    int minute = 0;
    int second = 0;
    int frame = 0;
};

// A CD's frames (sectors) per second of audio.
inline constexpr int FramesPerSecond = 75;
