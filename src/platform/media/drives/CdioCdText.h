#pragma once

#include "platform/media/device/CdDrive.h"

#include <string>

typedef struct _CdIo CdIo_t;

// Fills the disc's and the tracks' names from the CD-Text libcdio read with
// the disc (from the drive, or from an image's own text fields); names stay
// empty where the disc has none. Tracks in toc are numbered from firstTrack.
void readCdText(CdIo_t* handle, int firstTrack, CdToc& toc);

// Fills the names from CD-Text pack data (18-byte packs, as a drive hands
// them out after its 4-byte header, or as a cue sheet's CDTEXTFILE holds
// them), decoded by libcdio. Names already in toc are kept. False when the
// data holds no CD-Text libcdio can read.
bool readCdTextPacks(const std::string& packs, CdToc& toc);
