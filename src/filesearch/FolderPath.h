#pragma once

#include <string>
#include <string_view>
#include <vector>

// Folder paths as the lists use them: absolute, "/"-separated, without a
// trailing "/" except for "/" itself.
namespace folderpath {

std::string normal(const std::string& path);

// folder + "/" + name, without doubling the "/" of a folder that ends in one.
std::string join(const std::string& folder, std::string_view name);

// The lengths of the folders from "/" down to path, each a start of path:
// 1, 2, 4 ("/", "/a", "/a/b") for "/a/b". Lengths rather than copies, so a
// deep folder costs its path's length, not its depth times that.
std::vector<std::size_t> chain(const std::string& path);

// True when folder is path or one of the folders above it.
bool contains(const std::string& folder, const std::string& path);

} // namespace folderpath
