#pragma once

#include <string>
#include <vector>

// Folder paths as the lists use them: absolute, "/"-separated, without a
// trailing "/" except for "/" itself.
namespace folderpath {

std::string normal(const std::string& path);

// folder + "/" + name, without doubling the "/" of a folder that ends in one.
std::string join(const std::string& folder, const std::string& name);

// "/", "/a", "/a/b" for "/a/b".
std::vector<std::string> chain(const std::string& path);

// True when folder is path or one of the folders above it.
bool contains(const std::string& folder, const std::string& path);

} // namespace folderpath
