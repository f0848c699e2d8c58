#pragma once

#include "TemporaryFolder.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// A cue sheet and bin written into a fresh temporary folder, removed again
// with the fixture. Every sample of the bin comes from a function of the
// sector and the byte within it, so a test can tell what any read must give.
class DiscImageFixture
{
public:
    struct Track
    {
        int sectors;
        bool audio = true;
    };
    using Content = std::function<std::uint8_t(int sector, int byte)>;

    // A byte that differs from sector to sector and along each sector.
    static std::uint8_t pattern(int sector, int byte)
    {
        return static_cast<std::uint8_t>((sector * 7 + byte * 13 + (byte >> 8)) & 0xff);
    }

    std::string path(const std::string& name) const { return m_dir.path(name); }

    // Writes NAME.cue and NAME.bin; returns the cue sheet's path.
    std::string write(const std::string& name, const std::vector<Track>& tracks,
                      const Content& content = &pattern)
    {
        std::ofstream cue(path(name + ".cue"));
        std::ofstream bin(path(name + ".bin"), std::ios::binary);
        cue << "FILE \"" << name << ".bin\" BINARY\n";
        int start = 0;
        std::vector<char> sector(2352);
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            char line[96];
            std::snprintf(line, sizeof line, "  TRACK %02zu %s\n    INDEX 01 %02d:%02d:%02d\n",
                          t + 1, tracks[t].audio ? "AUDIO" : "MODE1/2352", start / 75 / 60,
                          start / 75 % 60, start % 75);
            cue << line;
            for (int s = start; s < start + tracks[t].sectors; ++s) {
                for (int b = 0; b < 2352; ++b)
                    sector[b] = static_cast<char>(content(s, b));
                bin.write(sector.data(), sector.size());
            }
            start += tracks[t].sectors;
        }
        return path(name + ".cue");
    }

    void writeText(const std::string& name, const std::string& text) const
    {
        std::ofstream(path(name), std::ios::binary) << text;
    }

    void truncate(const std::string& name, std::uintmax_t size) const
    {
        std::filesystem::resize_file(path(name), size);
    }

private:
    TemporaryFolder m_dir{"qb-disc"};
};
