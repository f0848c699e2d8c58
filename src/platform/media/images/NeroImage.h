#pragma once

#include "platform/media/images/DiscLayout.h"

#include <string>

// Reads the Nero image at path (its chunks checked against the file before
// any is used) and lays out the disc in it, whose sectors the image holds
// itself. On failure returns false with what is wrong, a short clause such
// as "it is damaged: its CUEX chunk runs past the end of the file", in
// error.
bool readNeroImage(const std::string& path, DiscLayout& layout, std::string& error);
