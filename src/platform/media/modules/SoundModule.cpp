// The sound module's table: CD audio streams and tones through libpulse,
// for a program that does not load it at its start.

#include "platform/media/modules/ModuleTables.h"
#include "platform/media/sound/SoundOutputs.h"

const char quillbay_module_version[] = QUILLBAY_VERSION;
const SoundModule quillbay_sound_module{&makeSoundOutput, &makeToneBeeper};
