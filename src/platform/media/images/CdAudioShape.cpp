/*
 * Turns a data file's sample rate, channel count and sample kind into the reason it cannot play as
 * CD audio, checking them in that order and reporting only the first mismatch.
 */
#include "platform/media/images/CdAudioShape.h"

std::string CdAudioShape::whyNotPlayable() const
{
    const char* const need = "; only 44,100 Hz 16-bit stereo audio can be played";
    // A 48000 Hz mono file is told only about its rate.
    if (rate != 44100)
        return "is sampled at " + std::to_string(rate) + " Hz" + need;
    if (channels != 2)
        return (channels == 1 ? std::string("is mono")
                              : "has " + std::to_string(channels) + " channels") +
               need;
    switch (samples) {
    // An empty answer means playable.
    case Samples::Bits16:
    case Samples::Lossy:
        return {};
    case Samples::Bits8:
        return std::string("holds 8-bit samples") + need;
    case Samples::Bits24:
        return std::string("holds 24-bit samples") + need;
    case Samples::Bits32:
        return std::string("holds 32-bit samples") + need;
    case Samples::Floating:
        return std::string("holds floating-point samples") + need;
    case Samples::Other:
        break;
    }
    return std::string("holds samples of a kind other than 16-bit") + need;
}
