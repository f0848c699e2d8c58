#include "platform/media/images/CueImageFiles.h"

#include <filesystem>
#include <strings.h>

namespace fs = std::filesystem;

namespace {

bool present(const fs::path& path)
{
    std::error_code failed;
    return fs::exists(fs::symlink_status(path, failed));
}

} // namespace

std::string binNamedLike(const std::string& sheet)
{
    return fs::path(sheet).replace_extension(".bin").string();
}

std::string findCueDataFile(const std::string& sheet, const std::string& name, bool onlyFile)
{
    const fs::path folder = fs::path(sheet).parent_path();
    const fs::path asWritten = folder / name;
    if (present(asWritten))
        return asWritten.string();
    const std::size_t slash = name.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (!base.empty()) {
        if (present(folder / base))
            return (folder / base).string();
        std::error_code failed;
        std::string found;
        for (const fs::directory_entry& entry :
             fs::directory_iterator(folder.empty() ? "." : folder, failed)) {
            const std::string candidate = entry.path().filename().string();
            // The first in name order, so that the choice does not depend
            // on the order the folder is listed in.
            if (strcasecmp(candidate.c_str(), base.c_str()) == 0 &&
                (found.empty() || candidate < fs::path(found).filename().string()))
                found = entry.path().string();
        }
        if (!found.empty())
            return found;
    }
    if (onlyFile && present(binNamedLike(sheet)))
        return binNamedLike(sheet);
    return {};
}
