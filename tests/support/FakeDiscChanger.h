#pragma once

#include "platform/DiscChanger.h"

#include <functional>
#include <string>
#include <vector>

// Records the images asked for; takes each one (running onChange, which may
// put a disc into a fake drive) unless a test gives a reason to refuse it.
class FakeDiscChanger : public DiscChanger
{
public:
    std::vector<std::string> changes;
    std::string refusal;
    std::function<void()> onChange;

    bool changeDisc(const std::string& imagePath, std::string& error) override
    {
        changes.push_back(imagePath);
        error = refusal;
        if (refusal.empty() && onChange)
            onChange();
        return refusal.empty();
    }
};
