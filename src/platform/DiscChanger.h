#pragma once

#include <string>

// Puts another disc image into the CD drive the media service plays, as if
// its door had been opened on the disc in it and closed on the new one.
class DiscChanger
{
public:
    virtual ~DiscChanger() = default;

    // False, with the reason as a sentence in error, when the image cannot
    // be used; the disc that was in then stays in.
    virtual bool changeDisc(const std::string& imagePath, std::string& error) = 0;
};
