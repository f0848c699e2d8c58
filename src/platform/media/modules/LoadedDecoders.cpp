// openDecodedAudio for the program: through the decoders module, loaded the
// first time a file needs decoding.

#include "platform/media/images/DecodedAudio.h"
#include "platform/media/modules/ModuleTables.h"
#include "platform/media/modules/ProgramModule.h"

std::unique_ptr<ImageAudioFile> openDecodedAudio(int fd, std::string& error)
{
    static ProgramModule module(DecodersModuleFile, DecodersModuleTable);
    const auto* decoders = module.tableAs<DecodersModule>(
        "cannot be decoded: the audio decoders cannot be loaded: ", error);
    return decoders ? decoders->openDecodedAudio(fd, error) : nullptr;
}
