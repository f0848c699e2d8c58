#include "platform/linux/MountPoints.h"

#include "platform/linux/MountInfo.h"

#include <vector>

namespace {

// Calls each with every non-empty part of path between its slashes.
template <typename Each> void forEachPart(std::string_view path, Each each)
{
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            each(path.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace

std::shared_ptr<const MountPoints> MountPoints::read()
{
    auto points = std::make_shared<MountPoints>();
    std::vector<MountInfoEntry> mounts;
    if (!readMountInfo("/proc/self/mountinfo", mounts))
        return points;
    for (const MountInfoEntry& mount : mounts) {
        if (!mount.target.empty())
            points->add(mount.target);
    }
    return points;
}

void MountPoints::add(std::string_view target)
{
    Folder* folder = &m_root;
    forEachPart(target, [&](std::string_view name) {
        const auto found = folder->below.find(name);
        folder = found != folder->below.end() ? &found->second : &folder->below[std::string(name)];
    });
    folder->mounted = true;
}

const MountPoints::Folder* MountPoints::at(std::string_view path) const
{
    const Folder* folder = &m_root;
    forEachPart(path, [&](std::string_view name) { folder = below(folder, name); });
    return folder;
}
