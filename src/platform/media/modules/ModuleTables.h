#pragma once

#include "platform/Beeper.h"
#include "platform/media/images/ImageAudioFile.h"
#include "platform/media/sound/AudioOutput.h"

#include <memory>
#include <string>

// What the program's modules hand over: one table of functions each, under
// the names below, and the version of the program each was built with.
// The module and the program are built from the same sources, so the
// tables hold C++ types.

// libquillbay-decoders.so: libsndfile and FFmpeg.
struct DecodersModule
{
    std::unique_ptr<ImageAudioFile> (*openDecodedAudio)(int fd, std::string& error);
};

// libquillbay-sound.so: libpulse.
struct SoundModule
{
    std::unique_ptr<AudioOutput> (*makeSoundOutput)();
    std::unique_ptr<Beeper> (*makeToneBeeper)(std::string& error);
};

extern "C" {
extern const char quillbay_module_version[];
extern const DecodersModule quillbay_decoders_module;
extern const SoundModule quillbay_sound_module;
}

inline constexpr const char* DecodersModuleFile = "libquillbay-decoders.so";
inline constexpr const char* DecodersModuleTable = "quillbay_decoders_module";
inline constexpr const char* SoundModuleFile = "libquillbay-sound.so";
inline constexpr const char* SoundModuleTable = "quillbay_sound_module";
