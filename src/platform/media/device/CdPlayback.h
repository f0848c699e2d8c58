#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class AudioOutput;
class CdDrive;

// Plays a range of audio sectors: a worker thread reads them from the drive
// and writes them to the audio output. Where playback stands is what the
// audio output reports as played, not what has been read or written.
class CdPlayback
{
public:
    // Sectors read from the drive at a time: a sixth of a second of audio,
    // short enough not to hold the drive long while a status query waits.
    static constexpr int ChunkSectors = 13;
    // The most audio gathered into one write to the output, six seconds (what
    // the sound server is asked for at a time): it wakes for data about once
    // every six seconds, not once for every read.
    static constexpr int WriteSectors = 450;

    struct Status
    {
        bool active = false; // started and not yet played to its end or stopped
        bool paused = false;
        int position = 0; // the sector being heard
        // Why the last playback stopped short of its end, from the drive:
        // the disc's audio ends there. Empty when it did not.
        std::string failure;
    };

    CdPlayback(CdDrive& drive, AudioOutput& output);
    ~CdPlayback();
    CdPlayback(const CdPlayback&) = delete;
    CdPlayback& operator=(const CdPlayback&) = delete;

    // Plays sectors [from, to). Any earlier playback is stopped first. On
    // failure to reach the sound system, returns false with a message.
    bool start(int from, int to, std::string& error);
    // Ends playback at once; returns the sector that was being heard.
    int stop();
    void setPaused(bool paused);
    Status status();
    // Waits until playback has played to its end or has been stopped.
    void waitFinished();

private:
    void run(int from, int to);
    int heardPosition();

    CdDrive& m_drive;
    AudioOutput& m_output;
    std::thread m_worker;

    std::mutex m_mutex;
    std::condition_variable m_finishedChanged;
    bool m_running = false; // a range is playing or paused
    bool m_finished = true; // the worker is done with the current range
    bool m_stopRequested = false;
    bool m_paused = false;
    int m_from = 0;
    int m_to = 0;
    std::string m_failure;
};
