#pragma once

#include "cdplayer/CdState.h"

#include <cstdint>

class CdClient;
class CdView;

// The status update: asks the device whether a disc is in, reads a newly
// found disc's track list, and shows the track, time and lengths; switches
// the transport buttons as a disc is read or goes, and keeps the playing flag
// in line with the device's mode.
//
// It owns the player's state and is its only writer: the buttons ask it for
// the few changes they make between updates.
class CdStatus
{
public:
    CdStatus(CdClient& client, CdView& view);

    const CdState& state() const { return m_cd; }

    // A reply that cannot be read, or a query that fails, ends the update
    // where it is; the next one asks again.
    void UpdateCdStatus();

    // Another disc has been put in behind the door's back: what was shown of
    // the old one goes, as an open door would take it, and the update reads
    // the new one.
    void discReplaced();

    // The start-up's values: a fast-forward speed of five seconds, no disc read.
    void setStartState();
    // What a button takes the disc to be doing after its command, until the
    // next update reads the device's mode.
    void setPlaying(bool playing);
    // The door button's memory of where it last moved the door.
    void setDoorOpen(bool open);
    void setFfSeconds(std::int32_t seconds);
    // The sound's volume, which a mixer may change at any time; one that
    // cannot be read leaves the last one read.
    void readVolume();

private:
    // Reads the track count, lengths and total time of a new disc. False when
    // the update ends here: a count that cannot be read, a disc of one track,
    // which is never taken as loaded, or a length the device does not give.
    bool readDisc();
    void readNames();
    void showPosition();
    void discGone();
    void setTransportEnabled(bool enabled);

    CdClient& m_client;
    CdView& m_view;
    CdState m_cd;
};
