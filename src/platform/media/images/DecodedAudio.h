#pragma once

#include "platform/media/images/ImageAudioFile.h"

#include <memory>
#include <string>

// Opens the plain file fd as audio to be decoded: by libsndfile where it
// reads the file (it reads lengths and FLAC seek tables exactly and
// cheaply), else by FFmpeg. Null when neither can, with the reason, a short
// clause about "the file", in error; fd is then left open.
//
// Two libraries define it. qb_media decodes in the calling process; it is
// what tests and the decoders module link. qb_media_lazy, which the program
// links, hands the call to the decoders module, loaded the first time a file
// needs decoding, so that libsndfile and FFmpeg are not loaded when the
// program starts.
std::unique_ptr<ImageAudioFile> openDecodedAudio(int fd, std::string& error);
