#pragma once

#include "platform/media/command/MciInterpreter.h"

#include <memory>
#include <string>

// The media service the program runs on: the CD drive or disc image named on
// the command line, else the one named by the environment variable
// QUILLBAY_CD (a device node or a .cue, .toc or .nrg disc image), else the system's
// default CD drive.
std::unique_ptr<MciInterpreter>
createSystemMediaService(const std::string& namedOnCommandLine = {});
