#pragma once

class CdView;
class MciChannel;
struct CdState;

// The status update: asks the device whether a disc is in, reads a newly
// found disc's track list, and shows the track, time and lengths; switches
// the transport buttons as a disc is read or goes, and keeps the playing flag
// in line with the device's mode.
class CdStatus
{
public:
    CdStatus(MciChannel& channel, CdState& state, CdView& view);

    // A reply that cannot be read ends the update where it is; the next one
    // asks again.
    void UpdateCdStatus();

    // Another disc has been put in behind the door's back: what was shown of
    // the old one goes, as an open door would take it, and the update reads
    // the new one.
    void discReplaced();

private:
    // Reads the track count, lengths and total time of a new disc. False when
    // the update ends here: a count that cannot be read, or a disc of one
    // track, which is never taken as loaded.
    bool readDisc();
    void readNames();
    void showPosition();
    void discGone();
    void setTransportEnabled(bool enabled);

    MciChannel& m_mci;
    CdState& m_cd;
    CdView& m_view;
};
