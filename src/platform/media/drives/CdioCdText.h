#pragma once

#include "platform/media/device/CdDrive.h"

#include <string>

typedef struct _CdIo CdIo_t;

// Fills the disc's and the tracks' names from the CD-Text libcdio read with
// the disc (from the drive, or from an image's own text fields); names stay
// empty where the disc has none. Tracks in toc are numbered from firstTrack.
void readCdText(CdIo_t* handle, int firstTrack, CdToc& toc);

// readCdTextPacks, for the image readers, is in SystemDrives.h.
