#pragma once

#include "AskService.h"
#include "FakeAudioOutput.h"
#include "FakeCdDrive.h"
#include "platform/media/command/MciInterpreter.h"

#include <array>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

// The interpreter over a fake drive and a fake audio clock, with helpers
// to send commands the way the program does.
using Disc = std::vector<DiscImageFixture::Track>;

class MciRig
{
public:
    explicit MciRig(std::vector<DiscImageFixture::Track> tracks, bool hasDrive = true)
    {
        auto audio = FakeAudioOutput::recording();
        this->audio = audio.get();
        mci = std::make_unique<MciInterpreter>(
            [this, tracks, hasDrive] {
                MciInterpreter::DriveOpening opening;
                if (!hasDrive) {
                    opening.error = MciError::NoDrive;
                    return opening;
                }
                auto made = std::make_unique<FakeCdDrive>(tracks);
                drive = made.get();
                opening.drive = std::move(made);
                return opening;
            },
            std::move(audio));
    }

    // Sends a command that must succeed and returns its reply.
    std::string ask(const std::string& command) { return ::ask(*mci, command); }
    std::uint32_t send(const std::string& command) { return mci->sendString(command, nullptr, 0); }

    void openAsTheProgramDoes()
    {
        ask("open cdaudio alias cd wait shareable");
        ask("set cd time format tmsf wait");
    }

    // Waits (a bounded while) for a state the playback thread reaches on its own.
    template <typename Predicate> static bool eventually(Predicate predicate)
    {
        for (int i = 0; i < 5000; ++i) {
            if (predicate())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return predicate();
    }

    FakeAudioOutput* audio = nullptr;
    FakeCdDrive* drive = nullptr;
    std::unique_ptr<MciInterpreter> mci;
};
