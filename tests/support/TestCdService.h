#pragma once

#include "AskService.h"
#include "FakeCdDrive.h"
#include "SteppedAudioOutput.h"
#include "platform/media/MciInterpreter.h"

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// The program's media service over a drive and a sound clock the test
// controls, with the CD device open under "cd" in the tracks, minutes,
// seconds, frames format as the start-up leaves it. Records every command
// sent after that; commands named in `failing` fail with Refused.
class TestCdService : public MediaService
{
public:
    static constexpr std::uint32_t Refused = 9000;

    explicit TestCdService(std::vector<int> trackSeconds)
    {
        auto drive = std::make_unique<FakeCdDrive>(FakeCdDrive::audioTracks(trackSeconds));
        auto output = std::make_unique<SteppedAudioOutput>();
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
    std::set<std::string> failing;

    // Lets the given seconds of playing time pass.
    void advance(int seconds) { m_output->advance(seconds); }
    // Names the disc and its first tracks; done before the disc is first read.
    void name(CdText disc, std::vector<CdText> tracks)
    {
        m_drive->name(std::move(disc), std::move(tracks));
    }
    // Opens or closes the door by hand, without a command.
    void setDoorByHand(bool open) { m_drive->setDoor(open); }

    // Sends a command without recording it; it must succeed.
    std::string run(const std::string& command) { return ask(*m_interpreter, command); }

    std::uint32_t sendString(const std::string& command, char* reply,
                             std::size_t replyLength) override
    {
        commands.push_back(command);
        if (failing.count(command))
            return Refused;
        return m_interpreter->sendString(command, reply, replyLength);
    }

    std::string errorString(std::uint32_t code) override
    {
        return code == Refused ? "The drive refused the command."
                               : m_interpreter->errorString(code);
    }

private:
    FakeCdDrive* m_drive = nullptr;
    SteppedAudioOutput* m_output = nullptr;
    std::unique_ptr<MciInterpreter> m_interpreter;
};
