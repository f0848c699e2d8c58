#pragma once

#include "cdplayer/TrackPosition.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

class MciChannel;

// What the device says it is doing, from its mode reply.
enum class CdMode
{
    Playing,
    Paused,
    Other // stopped, the door open, not ready, or a word of its own
};

// A length as the device replies it: the text the pane shows as it is, and
// its frames where the text reads as minutes:seconds:frames.
struct CdLength
{
    QString text;
    std::optional<std::int64_t> frames;
};

// The CD device as the player sees it: typed operations over the media
// channel. This class alone knows the device's alias, the time format it is
// opened in, the text of each command and the shape of each reply.
//
// Commands show a failure in the service's message box (MciChannel) and give
// whether the service carried them out. Status queries report nothing, and
// give nothing when the query failed or its reply cannot be read as that
// kind of value (the drive spinning up, a reply of another kind), never an
// older reply left in the channel's area.
class CdClient
{
public:
    explicit CdClient(MciChannel& channel);

    // Closes whatever this program may still hold open; a failure is not shown.
    void closeAll();
    // Opens the CD audio device under the player's alias and sets the time
    // format every other operation speaks. False when the device cannot be
    // opened; the time format is then not sent.
    bool open();

    std::optional<bool> mediaPresent();
    // The whole number in the first two characters of the reply.
    std::optional<int> trackCount();
    std::optional<CdLength> discLength();
    std::optional<CdLength> trackLength(int track);
    // Names in UTF-8; an unknown name is empty text, a failed query nothing.
    std::optional<QString> discTitle();
    std::optional<QString> discPerformer();
    std::optional<QString> trackTitle(int track);
    std::optional<QString> trackPerformer(int track);
    std::optional<TrackPosition> position();
    std::optional<CdMode> mode();
    // The sound's volume in thousandths of full, 0 to 1000.
    std::optional<int> volume();

    bool play();
    // From the start of a track, or from a place within one.
    bool playFrom(int track);
    bool playFrom(const TrackPosition& at);
    // To the start of a track, or to a place within one, stopped.
    bool seekTo(int track);
    bool seekTo(const TrackPosition& at);
    // Returns once the drive has stopped.
    bool stop();
    bool pause();
    bool resume();
    bool setDoor(bool open);
    bool setVolume(int thousandths);

private:
    bool send(const std::string& command);
    // The reply to a status query, or nothing when the query failed.
    std::optional<std::string> query(const std::string& command);
    std::optional<CdLength> length(const std::string& command);
    std::optional<QString> name(const std::string& command);

    MciChannel& m_mci;
};
