#pragma once

#include <QString>
#include <cstdint>

class System;

// The information window's load handling: gathers the memory, processor,
// drive and version figures once, in that order, and writes the window's
// text, one "label = value" line per fact, each label 23 characters wide so
// that in a fixed-width font every value starts in the same column.
class SystemInfoReport
{
public:
    explicit SystemInfoReport(const System& system) : m_system(system) {}

    // Runs the load handling; returns the text for the window.
    QString load();

    // The values the window keeps while it is loaded.
    QString strNewLine;
    std::uint8_t btePercentUsed = 0;
    std::int32_t lngTotalRam = 0;
    std::int32_t lngFreeRam = 0;
    QString strProcessor;
    std::int32_t lngNumOfProcessors = 0;
    std::int32_t lngActiveProcessor = 0;
    std::int16_t intRemovable = 0;
    std::int16_t intNotRemovable = 0;
    std::int16_t intCD = 0;
    std::int16_t intRAM = 0;
    std::int16_t intNetwork = 0;
    std::int16_t intMajor = 0;
    std::int16_t intMinor = 0;
    QString strPlatform;

private:
    const System& m_system;
};
