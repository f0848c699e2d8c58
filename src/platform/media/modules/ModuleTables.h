#pragma once

#include "platform/Beeper.h"
#include "platform/linux/MountInfo.h"
#include "platform/media/device/CdDrive.h"
#include "platform/media/images/ImageAudioFile.h"
#include "platform/media/sound/AudioOutput.h"

#include <memory>
#include <string>
#include <vector>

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

// libquillbay-discs.so: libcdio (drives, CD-Text) and uchardet (names in
// an unknown code page).
struct DiscsModule
{
    bool (*findDefaultCdDrive)(std::string& path, std::string& error);
    std::unique_ptr<CdDrive> (*openCdDrive)(const std::string& path, std::string& error);
    bool (*readCdTextPacks)(const std::string& packs, CdToc& toc);
    std::string (*guessedCodePage)(const std::string& text);
};

// libquillbay-mounts.so: libmount.
struct MountsModule
{
    bool (*readMountInfo)(const std::string& path, std::vector<MountInfoEntry>& mounts);
};

extern "C" {
extern const char quillbay_module_version[];
extern const DecodersModule quillbay_decoders_module;
extern const SoundModule quillbay_sound_module;
extern const DiscsModule quillbay_discs_module;
extern const MountsModule quillbay_mounts_module;
}

inline constexpr const char* DecodersModuleFile = "libquillbay-decoders.so";
inline constexpr const char* DecodersModuleTable = "quillbay_decoders_module";
inline constexpr const char* SoundModuleFile = "libquillbay-sound.so";
inline constexpr const char* SoundModuleTable = "quillbay_sound_module";
inline constexpr const char* DiscsModuleFile = "libquillbay-discs.so";
inline constexpr const char* DiscsModuleTable = "quillbay_discs_module";
inline constexpr const char* MountsModuleFile = "libquillbay-mounts.so";
inline constexpr const char* MountsModuleTable = "quillbay_mounts_module";
