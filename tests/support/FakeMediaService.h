#pragma once

#include "AskService.h"
#include "FakeAudioOutput.h"
#include "FakeCdDrive.h"
#include "platform/MediaService.h"
#include "platform/media/command/MciInterpreter.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The media service of tests. It records every command, in one of two modes.
//
// From a table (made with no disc): answers from `answers`, keyed by the
// exact command text. Commands not in the table get `unlisted`, which
// succeeds with an empty reply unless the test says otherwise; a failing
// answer writes no reply, as the real service does.
//
// Over a disc (made with track lengths): the program's own command
// interpreter over a FakeCdDrive holding an audio disc and a
// stepped FakeAudioOutput whose clock the test moves, with the CD device open
// under "cd" in the tracks, minutes, seconds, frames format as the start-up
// leaves it. The commands that opened it are not recorded; commands named in
// `failing` fail with Refused.
class FakeMediaService : public MediaService
{
public:
    struct Answer
    {
        std::uint32_t code = 0;
        std::string reply;
    };
    static constexpr std::uint32_t Refused = 9000;

    FakeMediaService() = default;

    explicit FakeMediaService(const std::vector<int>& trackSeconds)
    {
        auto drive = std::make_unique<FakeCdDrive>(FakeCdDrive::audioTracks(trackSeconds));
        auto output = FakeAudioOutput::stepped();
        m_drive = drive.get();
        m_output = output.get();
        // The opener is called once, by the open command below.
        auto held = std::make_shared<std::unique_ptr<CdDrive>>(std::move(drive));
        m_interpreter = std::make_unique<MciInterpreter>(
            [held] {
                MciInterpreter::DriveOpening opening;
                opening.drive = std::move(*held);
                return opening;
            },
            std::move(output));
        run("open cdaudio alias cd wait shareable");
        run("set cd time format tmsf wait");
    }

    std::vector<std::string> commands;
    std::function<void(const std::string&)> onCommand;
    // From a table:
    std::map<std::string, Answer> answers;
    Answer unlisted;
    std::map<std::uint32_t, std::string> messages;
    // Over a disc:
    std::set<std::string> failing;

    // From a table: a disc of two five-minute tracks in the drive; the test
    // answers its position and mode.
    void answerTwoTrackDisc()
    {
        answers["status cd media present"] = {0, "true"};
        answers["status cd number of tracks wait"] = {0, "2"};
        answers["status cd length wait"] = {0, "10:00"};
        answers["status cd length track 1"] = {0, "05:00"};
        answers["status cd length track 2"] = {0, "05:00"};
    }
    // Over a disc: lets the given seconds of playing time pass.
    void advance(int seconds) { m_output->advanceSeconds(seconds); }
    // Over a disc: names the disc and its first tracks, before it is first read.
    void name(CdText disc, std::vector<CdText> tracks)
    {
        m_drive->name(std::move(disc), std::move(tracks));
    }
    // Over a disc: opens or closes the door by hand, without a command.
    void setDoorByHand(bool open) { m_drive->setDoor(open); }
    // Over a disc: puts another audio disc in, as the disc changer would.
    void insertDisc(const std::vector<int>& trackSeconds)
    {
        auto drive = std::make_unique<FakeCdDrive>(FakeCdDrive::audioTracks(trackSeconds));
        m_drive = drive.get();
        m_interpreter->insertDisc(std::move(drive));
    }
    // Over a disc: sends a command without recording it; it must succeed.
    std::string run(const std::string& command) { return ask(*m_interpreter, command); }

    std::uint32_t sendString(const std::string& command, char* reply,
                             std::size_t replyLength) override
    {
        commands.push_back(command);
        if (onCommand)
            onCommand(command);
        if (m_interpreter) {
            if (failing.count(command))
                return Refused;
            return m_interpreter->sendString(command, reply, replyLength);
        }
        const auto found = answers.find(command);
        const Answer answer = found == answers.end() ? unlisted : found->second;
        if (answer.code == 0 && reply && replyLength > 0) {
            const std::size_t n = std::min(answer.reply.size(), replyLength - 1);
            std::memcpy(reply, answer.reply.data(), n);
            reply[n] = '\0';
        }
        return answer.code;
    }

    std::string errorString(std::uint32_t code) override
    {
        if (m_interpreter)
            return code == Refused ? "The drive refused the command."
                                   : m_interpreter->errorString(code);
        const auto found = messages.find(code);
        return found == messages.end() ? std::string() : found->second;
    }

private:
    FakeCdDrive* m_drive = nullptr;
    FakeAudioOutput* m_output = nullptr;
    std::unique_ptr<MciInterpreter> m_interpreter;
};
