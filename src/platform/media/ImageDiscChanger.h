#pragma once

#include "platform/DiscChanger.h"

class MciInterpreter;

// Puts a disc image into the interpreter's device, read by the same reader
// a disc image named on the command line gets. An image whose reader fails,
// or that holds no disc a player can read, is refused before the disc in
// the device is touched.
class ImageDiscChanger : public DiscChanger
{
public:
    explicit ImageDiscChanger(MciInterpreter& interpreter) : m_interpreter(interpreter) {}

    bool changeDisc(const std::string& imagePath, std::string& error) override;

private:
    MciInterpreter& m_interpreter;
};
