#pragma once

#include "platform/media/device/CdDrive.h"

#include <memory>
#include <string>

// Whether path names a disc image (.cue, .toc, .nrg, in any letter case)
// rather than a drive.
bool namesDiscImage(const std::string& path);

// Opens the disc image at path as a drive, with the reader of our own made
// for its kind (cue sheet, cdrdao table of contents, Nero image), played by
// the image drive. On failure returns null with the whole reason in
// error.
std::unique_ptr<CdDrive> openDiscImage(const std::string& path, std::string& error);
