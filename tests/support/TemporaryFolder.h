#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh folder under /tmp, removed with everything in it when the object
// goes. Standard C++ only, so media tests and benchmarks without Qt use it.
class TemporaryFolder
{
public:
    // prefix names the folder, /tmp/PREFIX-XXXXXX, so a left-over one tells
    // which test made it.
    explicit TemporaryFolder(const std::string& prefix)
    {
        std::string name = "/tmp/" + prefix + "-XXXXXX";
        if (::mkdtemp(name.data()))
            m_dir = name;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& root() const { return m_dir; }
    std::string path(const std::string& name) const { return m_dir + "/" + name; }

private:
    std::string m_dir;
};
