/*
 * Carries out text commands on one CD device that several aliases may share. sendString parses the
 * text, execute picks the handler by verb, and the handler checks its words before it calls
 * CdDevice or the sound output; only status writes a reply. The device exists exactly while at
 * least one alias does: open creates it, closing the last alias destroys it, and handlers rely on
 * that when they dereference m_device. One mutex guards commands, disc changes and the details
 * kept for errorString, which a caller asks for after a failure.
 */
#include "platform/media/command/MciInterpreter.h"

#include "platform/media/command/MciCommand.h"
#include "platform/media/device/CdDevice.h"
#include "platform/media/sound/AudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>

namespace {

// The gate for execute, which tests a verb here before it looks at anything else. A verb added
// here also needs a branch there, as the last branch takes what is left for resume.
const std::set<std::string> knownVerbs{"open",  "close",  "set",  "play",  "stop",
                                       "pause", "resume", "seek", "status"};

const char* modeWord(CdDevice::Mode mode)
{
    switch (mode) {
    case CdDevice::Mode::Playing:
        return "playing";
    case CdDevice::Mode::Paused:
        return "paused";
    case CdDevice::Mode::Stopped:
        return "stopped";
    case CdDevice::Mode::Open:
        return "open";
    case CdDevice::Mode::NotReady:
        return "not ready";
    }
    return "not ready";
}

// A name cut to the longest the service gives, without splitting a UTF-8
// character: continuation bytes (10xxxxxx) are never left without their lead.
std::string clippedName(const std::string& name)
{
    if (name.size() <= MediaService::LongestName)
        return name;
    // name[end] is the first byte to be dropped, and it exists because the name is longer than the
    // limit. If the limit falls before the third byte of a three-byte character, end moves back
    // two places to its lead byte, and the whole character goes.
    std::size_t end = MediaService::LongestName;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

// Joins the words from index from up to, but not including, to. An empty range gives an empty
// text, which matches no status item, so "status cd track 3" is refused.
std::string joined(const std::vector<std::string>& words, std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        if (!text.empty())
            text += ' ';
        text += words[i];
    }
    return text;
}

// What a status item's answer is made from.
struct StatusFacts
{
    CdDevice& device;
    AudioOutput& output;
    TimeFormat format;
    const CdToc* toc;         // the disc, for the items that need one
    std::optional<int> track; // the track the command names, on the disc
};

// Whether a status item may end by naming a track ("length track 3").
enum class TrackWord
{
    Never,
    Optional,
    Required
};

// One status item: its name, whether it names a track, whether it needs a
// disc (every item that may name a track does, since the track is checked
// against the disc), and its answer.
struct StatusItem
{
    std::string_view name;
    TrackWord track;
    bool needsDisc;
    std::string (*answer)(const StatusFacts& facts);
};

// Answers without needsDisc, so that an absent disc gives "false" here and not an error.
std::string mediaPresent(const StatusFacts& f)
{
    return f.device.toc() ? "true" : "false";
}

// The names of the track the command names, or the disc's.
const CdText& namedText(const StatusFacts& f)
{
    // Tracks count from 1 in commands and from 0 in the vector: track 3 is tracks[2]. status has
    // checked the range before an answer runs.
    return f.track ? f.toc->tracks[*f.track - 1].text : f.toc->disc;
}

// Every status item the service answers; a new item is one more row.
const StatusItem statusItems[] = {
    {"mode", TrackWord::Never, false,
     [](const StatusFacts& f) -> std::string { return modeWord(f.device.mode()); }},
    {"volume", TrackWord::Never, false,
     [](const StatusFacts& f) {
         // The reverse of "set audio volume to": 0.5 gives "500". Rounding keeps a small
         // floating-point error from losing a whole step.
         return std::to_string(static_cast<int>(std::lround(f.output.volume() * 1000)));
     }},
    {"time format", TrackWord::Never, false,
     [](const StatusFacts& f) -> std::string { return mcitime::formatName(f.format); }},
    {"media present", TrackWord::Never, false, mediaPresent},
    {"ready", TrackWord::Never, false, mediaPresent},
    {"number of tracks", TrackWord::Never, true,
     [](const StatusFacts& f) { return std::to_string(f.toc->tracks.size()); }},
    {"length", TrackWord::Optional, true,
     [](const StatusFacts& f) {
         // The disc's length runs from the first track's start, not from sector 0: a start of 150
         // and a lead-out of 10150 give 10000 sectors.
         return mcitime::formatLength(f.format, f.track
                                                    ? f.toc->tracks[*f.track - 1].length
                                                    : f.toc->leadOut - f.toc->tracks.front().start);
     }},
    {"position", TrackWord::Optional, true,
     [](const StatusFacts& f) {
         return mcitime::formatPosition(
             f.format, *f.toc, f.track ? f.toc->tracks[*f.track - 1].start : f.device.position());
     }},
    {"current track", TrackWord::Never, true,
     [](const StatusFacts& f) {
         return std::to_string(mcitime::trackAt(*f.toc, f.device.position()));
     }},
    {"start position", TrackWord::Never, true,
     [](const StatusFacts& f) {
         return mcitime::formatPosition(f.format, *f.toc, f.toc->tracks.front().start);
     }},
    {"type", TrackWord::Required, true,
     [](const StatusFacts& f) -> std::string {
         return f.toc->tracks[*f.track - 1].audio ? "audio" : "other";
     }},
    {"title", TrackWord::Optional, true,
     [](const StatusFacts& f) { return clippedName(namedText(f).title); }},
    {"performer", TrackWord::Optional, true,
     [](const StatusFacts& f) { return clippedName(namedText(f).performer); }},
};

// The match is exact, so the caller has to join the words with single blanks and leave out a
// closing "track N".
const StatusItem* findStatusItem(std::string_view name)
{
    for (const StatusItem& item : statusItems)
        if (item.name == name)
            return &item;
    return nullptr;
}

} // namespace

// Only stores the opener; no drive is touched until the first open command that gets as far as
// needing one.
MciInterpreter::MciInterpreter(DriveOpener openDrive, std::unique_ptr<AudioOutput> output)
    : m_openDrive(std::move(openDrive)), m_output(std::move(output))
{
}

// Defaulted here, where the includes make CdDevice and AudioOutput complete types, as unique_ptr
// needs in order to delete them.
MciInterpreter::~MciInterpreter() = default;

std::uint32_t MciInterpreter::sendString(const std::string& command, char* reply,
                                         std::size_t replyLength)
{
    // Held for the whole command, so that no other command or disc change can replace the device
    // or the aliases while a handler uses them.
    std::lock_guard lock(m_mutex);
    // The command is a C string: it ends at its first NUL.
    const std::string_view text(command.data(), strnlen(command.data(), command.size()));
    std::string answer;
    // Without this, a detail left by an earlier command could be attached to a failure that has
    // none of its own.
    m_pendingDetail.clear();
    const std::optional<MciCommand> parsed = MciCommand::parse(text);
    const MciError error = parsed ? execute(*parsed, answer) : MciError::UnrecognisedCommand;
    if (error != MciError::None) {
        // One detail is kept for each code, that of its latest failure. An empty one is stored
        // too, so that it replaces an older text that no longer applies.
        m_details[static_cast<std::uint32_t>(error)] = m_pendingDetail;
        return static_cast<std::uint32_t>(error);
    }
    if (reply && replyLength > 0) {
        // The closing NUL needs a place as well: "playing" has 7 characters and needs a reply area
        // of 8. The command has been carried out by this point, and the reply area is left
        // unwritten.
        if (answer.size() >= replyLength) {
            m_details[static_cast<std::uint32_t>(MciError::ReplyTooLong)] =
                "it needs " + std::to_string(answer.size() + 1) + " characters";
            return static_cast<std::uint32_t>(MciError::ReplyTooLong);
        }
        std::memcpy(reply, answer.data(), answer.size());
        reply[answer.size()] = '\0';
    }
    return 0;
}

std::string MciInterpreter::errorString(std::uint32_t code)
{
    // The details are shared with sendString, which may run on another thread.
    std::lock_guard lock(m_mutex);
    std::string message = mciErrorMessage(code);
    const auto detail = m_details.find(code);
    if (code != 0 && detail != m_details.end() && !detail->second.empty()) {
        // The detail goes before the full stop: "... given with the command (it needs 8
        // characters)."
        if (message.back() == '.')
            message.pop_back();
        message += " (" + detail->second + ").";
    }
    return message;
}

// Holds the text until sendString knows the error code to file it under; after a success it is
// dropped by the next command.
void MciInterpreter::keepDetail(std::string detail)
{
    m_pendingDetail = std::move(detail);
}

// The device picks the code, so a missing table of contents is not reported as NoDisc in every
// case. Handlers call this when toc() gives null.
MciError MciInterpreter::noDisc(const CdDevice& device)
{
    std::string detail;
    const MciError error = device.noDiscError(detail);
    keepDetail(detail);
    return error;
}

MciError MciInterpreter::execute(const MciCommand& command, std::string& reply)
{
    if (!knownVerbs.count(command.verb))
        return MciError::UnrecognisedCommand;
    if (command.device.empty())
        return MciError::MissingParameter;
    // open and close come before the alias lookup, because their device word need not be an alias:
    // open takes the device type and close accepts "all".
    if (command.verb == "open")
        return open(command);
    if (command.verb == "close")
        return close(command);
    if (command.device == "all")
        return MciError::CannotUseAll;
    const auto found = m_aliases.find(command.device);
    if (found == m_aliases.end())
        return MciError::DeviceNotOpen;
    Alias& alias = found->second;
    // An alias was found, so the device exists.
    CdDevice& device = *m_device;

    if (command.verb == "set")
        return set(command, alias);
    if (command.verb == "play")
        return play(command, alias);
    if (command.verb == "seek")
        return seek(command, alias);
    if (command.verb == "status")
        return status(command, alias, reply);
    // From here on only stop, pause and resume are left, and they take no words but the flags that
    // the parser has already removed.
    if (!command.args.empty())
        return MciError::UnrecognisedKeyword;
    if (command.verb == "stop")
        return device.stop();
    std::string detail;
    const MciError error = command.verb == "pause" ? device.pause(detail) : device.resume(detail);
    keepDetail(detail);
    return error;
}

MciError MciInterpreter::open(const MciCommand& command)
{
    if (command.device != "cdaudio")
        return MciError::UnknownDeviceType;
    // The type name serves as the alias unless one is given. After "open cdaudio alias cd" only
    // "cd" is known, and "play cdaudio" gives DeviceNotOpen.
    std::string name = command.device;
    bool shareable = false;
    for (std::size_t i = 0; i < command.args.size(); ++i) {
        const std::string& word = command.args[i];
        if (word == "shareable") {
            shareable = true;
        } else if (word == "alias") {
            // Steps on to the value. The parser has already taken out "wait" and "notify", so
            // "alias wait" ends here with no value.
            if (++i == command.args.size())
                return MciError::MissingParameter;
            name = command.args[i];
        } else if (word == "type") {
            if (++i == command.args.size())
                return MciError::MissingParameter;
            if (command.args[i] != "cdaudio")
                return MciError::UnknownDeviceType;
        } else {
            return MciError::UnrecognisedKeyword;
        }
    }
    // "all" is kept for closing every alias at once; execute refuses it for the other verbs.
    if (name == "all")
        return MciError::UnrecognisedKeyword;
    if (m_aliases.count(name))
        return MciError::AliasInUse;
    if (m_device) {
        // Sharing needs the consent of both sides: one holder that opened without "shareable"
        // keeps every newcomer out, and so does a newcomer that leaves the word out.
        const bool othersShare =
            std::all_of(m_aliases.begin(), m_aliases.end(),
                        [](const auto& entry) { return entry.second.shareable; });
        if (!shareable || !othersShare)
            return MciError::DeviceInUse;
    } else {
        // Reached only after all words are checked, so a malformed open does not touch the drive.
        // On failure no alias is added and the next open tries again.
        DriveOpening opening = m_openDrive();
        if (!opening.drive) {
            const MciError error =
                opening.error == MciError::None ? MciError::NoDrive : opening.error;
            keepDetail(opening.detail);
            return error;
        }
        m_device = std::make_unique<CdDevice>(std::move(opening.drive), *m_output);
    }
    // Each alias has its own time format, starting with msf, so a change made under one alias does
    // not alter how another reads positions.
    m_aliases[name] = Alias{TimeFormat::Msf, shareable};
    return MciError::None;
}

bool MciInterpreter::insertDisc(std::unique_ptr<CdDrive> drive)
{
    // Takes the commands' mutex, so no handler can hold a reference to the device that is
    // replaced. Aliases stay as they are, with their time formats and sharing.
    const std::lock_guard lock(m_mutex);
    if (!m_device)
        return false;
    // The playback reads the old drive until the old device has stopped it.
    m_device.reset();
    m_device = std::make_unique<CdDevice>(std::move(drive), *m_output);
    return true;
}

MciError MciInterpreter::close(const MciCommand& command)
{
    if (!command.args.empty())
        return MciError::UnrecognisedKeyword;
    // "close all" succeeds even when nothing is open, whereas an unknown alias is an error.
    if (command.device == "all") {
        m_aliases.clear();
    } else if (m_aliases.erase(command.device) == 0) {
        return MciError::DeviceNotOpen;
    }
    // While another alias remains, the device lives on and closing one alias does not stop it.
    if (m_aliases.empty())
        m_device.reset();
    return MciError::None;
}

MciError MciInterpreter::set(const MciCommand& command, Alias& alias)
{
    const std::vector<std::string>& a = command.args;
    if (a.empty())
        return MciError::MissingParameter;
    if (a[0] == "time") {
        // A command that ends too early lacks a value, and a wrong word is not understood: "time"
        // alone gives MissingParameter, "time zone" gives UnrecognisedKeyword.
        if (a.size() < 2 || a[1] != "format")
            return a.size() < 2 ? MciError::MissingParameter : MciError::UnrecognisedKeyword;
        if (a.size() < 3)
            return MciError::MissingParameter;
        if (a.size() > 3)
            return MciError::UnrecognisedKeyword;
        if (a[2] == "tmsf")
            alias.format = TimeFormat::Tmsf;
        else if (a[2] == "msf")
            alias.format = TimeFormat::Msf;
        else if (a[2] == "milliseconds" || a[2] == "ms")
            alias.format = TimeFormat::Milliseconds;
        else
            return MciError::BadTimeFormat;
        return MciError::None;
    }
    if (a[0] == "audio") {
        // "audio volume to N": the sound's volume, 0 (silent) to 1000 (full).
        if (a.size() < 4)
            return MciError::MissingParameter;
        if (a.size() > 4 || a[1] != "volume" || a[2] != "to")
            return MciError::UnrecognisedKeyword;
        const auto level = parseMciNumber(a[3]);
        if (!level)
            return MciError::BadInteger;
        // The upper bound does the work here, since the parser takes no sign: 1001 is out of
        // range, while "-5" has already failed as BadInteger.
        if (*level < 0 || *level > 1000)
            return MciError::OutOfRange;
        // The output is shared by all aliases, unlike the time format. 500 becomes 0.5.
        m_output->setVolume(*level / 1000.0);
        return MciError::None;
    }
    if (a[0] == "door") {
        if (a.size() < 2)
            return MciError::MissingParameter;
        if (a.size() > 2 || (a[1] != "open" && a[1] != "closed"))
            return MciError::UnrecognisedKeyword;
        std::string detail;
        const MciError error = m_device->setDoor(a[1] == "open", detail);
        keepDetail(detail);
        return error;
    }
    return MciError::UnrecognisedKeyword;
}

MciError MciInterpreter::play(const MciCommand& command, const Alias& alias)
{
    std::optional<std::string> fromText;
    std::optional<std::string> toText;
    const std::vector<std::string>& a = command.args;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // "from" and "to" may come in either order, each once. The pointer picks which value to
        // fill, and a value already there means a repeated word.
        std::optional<std::string>* target =
            a[i] == "from" ? &fromText : (a[i] == "to" ? &toText : nullptr);
        if (!target || target->has_value())
            return MciError::UnrecognisedKeyword;
        if (++i == a.size())
            return MciError::MissingParameter;
        *target = a[i];
    }
    CdDevice& device = *m_device;
    std::optional<int> from;
    std::optional<int> to;
    // Only a written position needs the disc's table to become a sector. A bare play leaves both
    // limits empty and lets the device decide.
    if (fromText || toText) {
        const CdToc* toc = device.toc();
        if (!toc)
            return noDisc(device);
        int sector = 0;
        if (fromText) {
            if (const MciError e = mcitime::parsePosition(alias.format, *toc, *fromText, sector);
                e != MciError::None)
                return e;
            // Copied out at once, because the parse of "to" writes to the same variable.
            from = sector;
        }
        if (toText) {
            if (const MciError e = mcitime::parsePosition(alias.format, *toc, *toText, sector);
                e != MciError::None)
                return e;
            to = sector;
        }
    }
    std::string detail;
    const MciError error = device.play(from, to, command.wait, detail);
    keepDetail(detail);
    return error;
}

MciError MciInterpreter::seek(const MciCommand& command, const Alias& alias)
{
    const std::vector<std::string>& a = command.args;
    // "seek cd" and "seek cd to" lack the target; "seek cd start" lacks the word "to" and is
    // refused as not understood.
    if (a.empty() || (a.size() == 1 && a[0] == "to"))
        return MciError::MissingParameter;
    if (a.size() != 2 || a[0] != "to")
        return MciError::UnrecognisedKeyword;
    CdDevice& device = *m_device;
    const CdToc* toc = device.toc();
    if (!toc)
        return noDisc(device);
    int sector = 0;
    // "start" and "end" are tested before the parser, as they mean the same in every time format.
    if (a[1] == "start") {
        sector = toc->tracks.front().start;
    } else if (a[1] == "end") {
        sector = toc->leadOut;
    } else if (const MciError e = mcitime::parsePosition(alias.format, *toc, a[1], sector);
               e != MciError::None) {
        return e;
    }
    std::string detail;
    const MciError error = device.seek(sector, detail);
    keepDetail(detail);
    return error;
}

MciError MciInterpreter::status(const MciCommand& command, const Alias& alias, std::string& reply)
{
    const std::vector<std::string>& a = command.args;
    if (a.empty())
        return MciError::MissingParameter;
    // An item may end by naming a track: "length track 3", "position track 2".
    // A last word "track" that names none is only right where it ends the
    // item's own name ("current track").
    std::size_t itemEnd = a.size();
    std::optional<int> track;
    // For "length track 3" the track is 3 and itemEnd is 1, which leaves "length" as the name.
    // "current track" does not match, since its last word but one is "current".
    if (a.size() >= 2 && a[a.size() - 2] == "track") {
        track = parseMciNumber(a.back());
        if (!track)
            return MciError::BadInteger;
        itemEnd = a.size() - 2;
    } else if (a.back() == "track" && !findStatusItem(joined(a, 0, a.size()))) {
        return MciError::MissingParameter;
    }
    const StatusItem* item = findStatusItem(joined(a, 0, itemEnd));
    // A number after an item that takes no track is refused, as in "mode track 1".
    if (!item || (track && item->track == TrackWord::Never))
        return MciError::UnrecognisedKeyword;
    if (!track && item->track == TrackWord::Required)
        return MciError::MissingParameter;

    CdDevice& device = *m_device;
    const CdToc* toc = nullptr;
    if (item->needsDisc) {
        toc = device.toc();
        if (!toc)
            return noDisc(device);
        // parseMciNumber lets 0 through, so both ends are checked. The answers index the tracks
        // with this number less one and rely on this test.
        if (track && (*track < 1 || *track > static_cast<int>(toc->tracks.size())))
            return MciError::OutOfRange;
    }
    // toc stays null for an item that needs no disc, so the answer of such an item must not use
    // it.
    reply = item->answer({device, *m_output, alias.format, toc, track});
    return MciError::None;
}
