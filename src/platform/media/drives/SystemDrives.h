#pragma once

#include "platform/media/device/CdDrive.h"

#include <memory>
#include <string>

// The system's CD drives and the CD-Text decoder, through libcdio. Each is
// declared here once and defined twice: drives/SystemDrives.cpp and
// drives/CdioCdText.cpp call libcdio in the process (qb_media, what tests,
// benchmarks and the modules link), modules/LoadedDiscs.cpp goes through the
// discs module (qb_media_lazy, what the program links), loaded the first
// time a drive is looked for or CD-Text is read.

// The path of the system's default CD drive; false when it has none, with
// the reason in error when it is not just that.
bool findDefaultCdDrive(std::string& path, std::string& error);

// The CD drive at the device node path, with or without a disc in it; null
// with what is wrong, a short clause, in error.
std::unique_ptr<CdDrive> openCdDrive(const std::string& path, std::string& error);

// Fills the names from CD-Text pack data (18-byte packs, as a drive hands
// them out after its 4-byte header, or as a cue sheet's CDTEXTFILE holds
// them), decoded by libcdio. Names already in toc are kept. False when the
// data holds no CD-Text libcdio can read.
bool readCdTextPacks(const std::string& packs, CdToc& toc);
