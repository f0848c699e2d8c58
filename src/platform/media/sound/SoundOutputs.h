#pragma once

#include "platform/Beeper.h"
#include "platform/media/sound/AudioOutput.h"

#include <memory>
#include <string>

// The program's two ways to the sound server: the stream that plays CD
// audio, and the beeper's tones.
//
// Two libraries define them. qb_media makes them in the calling process
// (PulseAudioOutput, ToneBeeper); it is what tests and the sound module
// link. qb_media_lazy, which the program links, takes them from the sound
// module, loaded when a disc first plays or the first tone sounds, so that
// libpulse is not loaded when the program starts.

// An output that reaches the sound server when a stream first starts; a
// start fails, with the reason, when the sound server or the module cannot
// be reached.
std::unique_ptr<AudioOutput> makeSoundOutput();

// A beeper that plays tones through the sound server; null, with the reason
// as a clause in error, when the module that plays them cannot be loaded.
std::unique_ptr<Beeper> makeToneBeeper(std::string& error);
