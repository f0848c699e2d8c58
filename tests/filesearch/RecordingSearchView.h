#pragma once

#include "filesearch/FileSearch.h"

#include <functional>
#include <vector>

// Records what a search asks of its window; onFolder runs at every folder
// the walk enters, where the window would let events run.
struct RecordingSearchView : FileSearchView
{
    std::vector<int> endedWith;
    int changes = 0;
    std::function<void()> onFolder;

    void letEventsRun() override
    {
        if (onFolder)
            onFolder();
    }
    void endProgram(int exitCode) override { endedWith.push_back(exitCode); }
    void changed() override { ++changes; }
};
