#include "filesearch/FolderPath.h"

#include <filesystem>

namespace folderpath {

std::string normal(const std::string& path)
{
    std::string result = std::filesystem::path(path).lexically_normal().string();
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result.empty() ? std::string("/") : result;
}

std::string join(const std::string& folder, const std::string& name)
{
    std::string result;
    result.reserve(folder.size() + 1 + name.size());
    result = folder;
    if (result.empty() || result.back() != '/')
        result += '/';
    result += name;
    return result;
}

std::vector<std::string> chain(const std::string& path)
{
    std::vector<std::string> folders{"/"};
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        folders.push_back(path.substr(0, slash));
    if (path != "/")
        folders.push_back(path);
    return folders;
}

bool contains(const std::string& folder, const std::string& path)
{
    if (folder == "/")
        return !path.empty() && path.front() == '/';
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

} // namespace folderpath
