// openDecodedAudio for the program: through the decoders module, loaded the
// first time a file needs decoding.

#include "platform/media/images/DecodedAudio.h"
#include "platform/media/modules/ModuleTables.h"
#include "platform/media/modules/ProgramModule.h"

std::unique_ptr<ImageAudioFile> openDecodedAudio(int fd, std::string& error)
{
    static ProgramModule module(DecodersModuleFile, DecodersModuleTable);
    std::string reason;
    const auto* decoders = static_cast<const DecodersModule*>(module.table(reason));
    if (!decoders) {
        error = "cannot be decoded: the audio decoders cannot be loaded: " + reason;
        return nullptr;
    }
    return decoders->openDecodedAudio(fd, error);
}
