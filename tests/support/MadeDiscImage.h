#pragma once

#include "TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Disc images written by the project's image tool (tools/make-cd-image.py)
// into a fresh temporary folder, removed again with the object. Tests that
// use it define QB_PYTHON3 and QB_SOURCE_DIR.
class MadeDiscImage
{
public:
    std::string path(const std::string& name) const { return m_dir.path(name); }

    // Runs the tool with `options` for the sheet `sheet` (a file name in the
    // folder) and the track lengths; returns the sheet's path, or "" when
    // the tool failed.
    std::string make(const std::string& sheet, const std::string& options,
                     const std::string& lengths) const
    {
        const std::string command = std::string(QB_PYTHON3) + " " + QB_SOURCE_DIR +
                                    "/tools/make-cd-image.py " + options + " '" + path(sheet) +
                                    "' " + lengths;
        return std::system(command.c_str()) == 0 ? path(sheet) : std::string();
    }

    std::string readText(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void writeText(const std::string& name, const std::string& text) const
    {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // Replaces the first `from` in the file by `to`.
    void edit(const std::string& name, const std::string& from, const std::string& to) const
    {
        std::string text = readText(name);
        const std::size_t at = text.find(from);
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        writeText(name, text);
    }

private:
    TemporaryFolder m_dir{"qb-made"};
};
