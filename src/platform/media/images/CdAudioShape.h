#pragma once

#include <string>

// What a decoded data file holds, as far as playing it as CD audio goes.
struct CdAudioShape
{
    enum class Samples
    {
        Bits16, // 16-bit integers, as on a CD
        Lossy,  // a lossy codec's output, made 16-bit when played
        Bits8,
        Bits24,
        Bits32,
        Floating, // floating-point samples of a lossless file
        Other
    };
    int rate = 0;
    int channels = 0;
    Samples samples = Samples::Other;

    // Why such a file cannot be played as CD audio, a clause about "the
    // file" ("is sampled at 48000 Hz; only ..."), or empty when it can: only
    // 44,100 Hz stereo of 16-bit samples, or from a lossy codec, is played,
    // since anything else would need resampling or would lose its depth.
    std::string whyNotPlayable() const;
};
