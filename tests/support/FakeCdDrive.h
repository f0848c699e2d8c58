#pragma once

#include "platform/MediaService.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// A media service that behaves as a CD drive holding one disc, in the tracks,
// minutes, seconds, frames time format. Nothing moves until the test calls
// advance(): while playing, the position runs on with that clock and stops at
// the disc's end. Every command is recorded; commands named in `failing`
// fail with code Refused.
class FakeCdDrive : public MediaService
{
public:
    enum Code : std::uint32_t
    {
        Unrecognised = 1,
        NoDisc = 2,
        OutOfRange = 3,
        Refused = 4
    };
    enum class Mode
    {
        stopped,
        playing,
        paused
    };
    static constexpr long FramesPerSecond = 75;

    // Track lengths in seconds.
    explicit FakeCdDrive(std::vector<int> trackSeconds)
    {
        for (int seconds : trackSeconds)
            lengths.push_back(seconds * FramesPerSecond);
    }

    std::vector<long> lengths; // in frames
    long frame = 0;            // disc position
    Mode mode = Mode::stopped;
    bool doorOpen = false;
    std::vector<std::string> commands;
    std::set<std::string> failing;

    void advance(int seconds)
    {
        if (mode != Mode::playing)
            return;
        frame = std::min(frame + seconds * FramesPerSecond, end());
        if (frame == end())
            mode = Mode::stopped;
    }

    // The position of a track, minute and second, as the test states it.
    static long at(const std::vector<long>& lengths, int track, int minute, int second)
    {
        long start = 0;
        for (int t = 1; t < track; ++t)
            start += lengths[t - 1];
        return start + (minute * 60L + second) * FramesPerSecond;
    }
    long at(int track, int minute, int second) const { return at(lengths, track, minute, second); }

    std::uint32_t sendString(const std::string& command, char* reply,
                             std::size_t replyLength) override
    {
        commands.push_back(command);
        if (failing.count(command))
            return Refused;
        std::string text;
        const std::uint32_t code = carryOut(command, text);
        if (code == 0 && reply && replyLength > 0) {
            const std::size_t n = std::min(text.size(), replyLength - 1);
            std::memcpy(reply, text.data(), n);
            reply[n] = '\0';
        }
        return code;
    }

    std::string errorString(std::uint32_t code) override
    {
        switch (code) {
        case NoDisc:
            return "There is no disc in the drive.";
        case OutOfRange:
            return "The position is outside the disc.";
        case Refused:
            return "The drive refused the command.";
        default:
            return "The command is not recognised.";
        }
    }

private:
    long end() const
    {
        long total = 0;
        for (long length : lengths)
            total += length;
        return total;
    }

    static std::string msf(long frames)
    {
        char text[48];
        std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", frames / (60 * FramesPerSecond),
                      frames / FramesPerSecond % 60, frames % FramesPerSecond);
        return text;
    }

    std::string position() const
    {
        // The last track holds the disc's end.
        int track = 1;
        long start = 0;
        while (track < static_cast<int>(lengths.size()) && frame >= start + lengths[track - 1])
            start += lengths[track++ - 1];
        char text[48];
        std::snprintf(text, sizeof text, "%02d:", track);
        return text + msf(frame - start);
    }

    // A position argument "t", "t:m", "t:m:s" or "t:m:s:f".
    std::optional<long> parsePosition(const std::string& text) const
    {
        std::vector<long> fields;
        std::stringstream in(text);
        std::string field;
        while (std::getline(in, field, ':')) {
            if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos)
                return std::nullopt;
            fields.push_back(std::stol(field));
        }
        if (fields.empty() || fields.size() > 4 || fields[0] < 1 ||
            fields[0] > static_cast<long>(lengths.size()))
            return std::nullopt;
        fields.resize(4, 0);
        const long target = at(static_cast<int>(fields[0]), static_cast<int>(fields[1]),
                               static_cast<int>(fields[2])) +
                            fields[3];
        if (target >= end())
            return std::nullopt;
        return target;
    }

    std::uint32_t moveTo(const std::string& argument, Mode then)
    {
        const auto target = parsePosition(argument);
        if (!target)
            return OutOfRange;
        frame = *target;
        mode = then;
        return 0;
    }

    std::uint32_t carryOut(const std::string& command, std::string& text)
    {
        const auto argument = [&](const std::string& head) -> std::optional<std::string> {
            if (command.rfind(head, 0) != 0)
                return std::nullopt;
            return command.substr(head.size());
        };
        if (command == "status cd media present") {
            text = doorOpen ? "false" : "true";
            return 0;
        }
        if (command == "status cd mode") {
            text = doorOpen                ? "open"
                   : mode == Mode::playing ? "playing"
                   : mode == Mode::paused  ? "paused"
                                           : "stopped";
            return 0;
        }
        if (command == "set cd door open") {
            doorOpen = true;
            mode = Mode::stopped;
            return 0;
        }
        if (command == "set cd door closed") {
            doorOpen = false;
            frame = 0;
            return 0;
        }
        if (doorOpen)
            return NoDisc;
        if (command == "status cd number of tracks wait") {
            text = std::to_string(lengths.size());
            return 0;
        }
        if (command == "status cd length wait") {
            text = msf(end());
            return 0;
        }
        if (const auto n = argument("status cd length track ")) {
            const int track = std::atoi(n->c_str());
            if (track < 1 || track > static_cast<int>(lengths.size()))
                return OutOfRange;
            text = msf(lengths[track - 1]);
            return 0;
        }
        if (command == "status cd position") {
            text = position();
            return 0;
        }
        if (command == "play cd") {
            mode = frame < end() ? Mode::playing : Mode::stopped;
            return 0;
        }
        if (command == "stop cd wait") {
            mode = Mode::stopped;
            return 0;
        }
        if (command == "pause cd") {
            if (mode == Mode::playing)
                mode = Mode::paused;
            return 0;
        }
        if (command == "resume cd") {
            if (mode == Mode::paused)
                mode = Mode::playing;
            return 0;
        }
        if (const auto where = argument("play cd from "))
            return moveTo(*where, Mode::playing);
        if (const auto where = argument("seek cd to "))
            return moveTo(*where, Mode::stopped);
        return Unrecognised;
    }
};
