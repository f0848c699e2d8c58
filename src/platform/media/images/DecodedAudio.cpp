/*
 * Falls back to FFmpeg only while readByLibsndfile stays false; otherwise libsndfile's refusal is
 * final and its reason stays in error.
 */
#include "platform/media/images/DecodedAudio.h"

#include "platform/media/images/FfmpegAudioFile.h"
#include "platform/media/images/SndfileAudioFile.h"

std::unique_ptr<ImageAudioFile> openDecodedAudio(int fd, std::string& error)
{
    bool readByLibsndfile = false;
    if (auto file = SndfileAudioFile::open(fd, readByLibsndfile, error))
        return file;
    if (!readByLibsndfile)
        return FfmpegAudioFile::open(fd, error);
    return nullptr;
}
