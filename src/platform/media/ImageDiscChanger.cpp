/*
 * Tries an image on a drive of its own and hands that drive to the interpreter only once its table
 * of contents shows an audio track; each refusal returns false with a sentence in error.
 */
#include "platform/media/ImageDiscChanger.h"

#include "platform/media/command/MciInterpreter.h"
#include "platform/media/images/DiscImage.h"

#include <algorithm>
#include <cctype>

namespace {

// The readers' reasons are clauses; a box shows them as a sentence.
std::string sentence(std::string clause)
{
    if (!clause.empty() && std::islower(static_cast<unsigned char>(clause.front())))
        clause.front() =
            static_cast<char>(std::toupper(static_cast<unsigned char>(clause.front())));
    if (!clause.empty() && clause.back() != '.')
        clause += '.';
    return clause;
}

} // namespace

bool ImageDiscChanger::changeDisc(const std::string& imagePath, std::string& error)
{
    if (!namesDiscImage(imagePath)) {
        error = sentence(imagePath + " is not a disc image (.cue, .toc or .nrg)");
        return false;
    }
    std::string problem;
    std::unique_ptr<CdDrive> drive = openDiscImage(imagePath, problem);
    if (!drive) {
        error = sentence(problem);
        return false;
    }
    CdToc toc;
    // The order matters: readToc fills toc, so the track tests can only follow it. One audio track
    // is enough, so a disc that mixes data and audio passes.
    if (!drive->mediaPresent() || !drive->readToc(toc) || toc.tracks.empty() ||
        std::none_of(toc.tracks.begin(), toc.tracks.end(),
                     [](const CdTrack& track) { return track.audio; })) {
        error = sentence("the disc image " + imagePath + " holds no audio tracks");
        return false;
    }
    // Ownership of the drive moves here. False means that no device is open: insertDisc replaces a
    // device but does not open one.
    if (!m_interpreter.insertDisc(std::move(drive))) {
        error = "The CD audio device is not open.";
        return false;
    }
    return true;
}
