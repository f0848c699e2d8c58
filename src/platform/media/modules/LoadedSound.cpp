// makeSoundOutput and makeToneBeeper for the program: through the sound
// module, loaded when a disc first plays or the first tone sounds.

#include "platform/media/modules/ModuleTables.h"
#include "platform/media/modules/ProgramModule.h"
#include "platform/media/sound/LazyAudioOutput.h"
#include "platform/media/sound/SoundOutputs.h"

namespace {

const SoundModule* soundModule(std::string& error)
{
    static ProgramModule module(SoundModuleFile, SoundModuleTable);
    return module.tableAs<SoundModule>("the sound output cannot be loaded: ", error);
}

} // namespace

std::unique_ptr<AudioOutput> makeSoundOutput()
{
    return std::make_unique<LazyAudioOutput>([](std::string& error) {
        const SoundModule* sound = soundModule(error);
        return sound ? sound->makeSoundOutput() : nullptr;
    });
}

std::unique_ptr<Beeper> makeToneBeeper(std::string& error)
{
    const SoundModule* sound = soundModule(error);
    return sound ? sound->makeToneBeeper(error) : nullptr;
}
