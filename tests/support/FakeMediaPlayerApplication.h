#pragma once

#include "platform/MediaPlayerRemote.h"

#include <string>
#include <vector>

// Records what the desktop's media controls ask of the program.
class FakeMediaPlayerApplication : public MediaPlayerApplication
{
public:
    std::vector<std::string> calls;

    void raiseMainWindow() override { calls.push_back("raise"); }
    void quitProgram() override { calls.push_back("quit"); }
};
