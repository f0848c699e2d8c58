// The decoders module's table: what libsndfile and FFmpeg decode, for a
// program that does not load them at its start.

#include "platform/media/images/DecodedAudio.h"
#include "platform/media/modules/ModuleTables.h"

const char quillbay_module_version[] = QUILLBAY_VERSION;
const DecodersModule quillbay_decoders_module{&openDecodedAudio};
