#include "filesearch/FolderPath.h"

#include <algorithm>
#include <filesystem>

namespace folderpath {

namespace {

// True for an absolute path without empty, "." or ".." parts and without a
// trailing "/", which is what the walk builds; such a path needs no work.
bool isNormal(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return false;
    if (path.size() == 1)
        return true;
    std::size_t start = 1;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        const std::size_t length = end - start;
        if (length == 0 || (length == 1 && path[start] == '.') ||
            (length == 2 && path[start] == '.' && path[start + 1] == '.'))
            return false;
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

} // namespace

std::string normal(const std::string& path)
{
    if (isNormal(path))
        return path;
    std::string result = std::filesystem::path(path).lexically_normal().string();
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result.empty() ? std::string("/") : result;
}

std::string join(const std::string& folder, std::string_view name)
{
    std::string result;
    result.reserve(folder.size() + 1 + name.size());
    result = folder;
    if (result.empty() || result.back() != '/')
        result += '/';
    result += name;
    return result;
}

std::vector<std::size_t> chain(const std::string& path)
{
    // Sized once: the lists make a chain for every folder a walk enters and
    // for every one it goes back to.
    std::vector<std::size_t> ends;
    ends.reserve(1 + static_cast<std::size_t>(std::count(path.begin(), path.end(), '/')));
    ends.push_back(1);
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        ends.push_back(slash);
    if (path != "/")
        ends.push_back(path.size());
    return ends;
}

bool contains(const std::string& folder, const std::string& path)
{
    if (folder == "/")
        return !path.empty() && path.front() == '/';
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

} // namespace folderpath
