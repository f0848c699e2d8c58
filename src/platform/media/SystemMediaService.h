#pragma once

#include "platform/MediaService.h"

#include <memory>

// The media service the program runs on: the CD drive named by the
// environment variable QUILLBAY_CD (a device node or a .cue disc image),
// else the system's default CD drive.
std::unique_ptr<MediaService> createSystemMediaService();
