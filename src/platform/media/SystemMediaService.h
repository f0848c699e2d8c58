#pragma once

#include "platform/MediaService.h"

#include <memory>
#include <string>

// The media service the program runs on: the CD drive or disc image named on
// the command line, else the one named by the environment variable
// QUILLBAY_CD (a device node or a .cue, .toc or .nrg disc image), else the system's
// default CD drive.
std::unique_ptr<MediaService> createSystemMediaService(const std::string& namedOnCommandLine = {});
