#pragma once

#include "platform/media/device/CdDrive.h"

#include <memory>
#include <string>

// Whether path names a disc image (.cue, .toc, .nrg, in any letter case)
// rather than a drive.
bool namesDiscImage(const std::string& path);

// Opens the disc image at path as a drive, with the reader made for it:
// libcdio for a .toc, a .nrg and a cue sheet of one raw bin named like it,
// which libcdio reads itself; the cue sheet reader of our own for every other
// sheet. On failure returns null with the whole reason in error.
std::unique_ptr<CdDrive> openDiscImage(const std::string& path, std::string& error);
