#include "platform/media/sound/SoundOutputs.h"

#include "platform/media/sound/PulseAudioOutput.h"
#include "platform/media/sound/ToneBeeper.h"

std::unique_ptr<AudioOutput> makeSoundOutput()
{
    return std::make_unique<PulseAudioOutput>();
}

std::unique_ptr<Beeper> makeToneBeeper(std::string& /*error*/)
{
    return std::make_unique<ToneBeeper>();
}
