#include "platform/linux/MountPoints.h"

#include <libmount.h>

namespace {

struct TableDeleter
{
    void operator()(libmnt_table* table) const { mnt_unref_table(table); }
};
struct IterDeleter
{
    void operator()(libmnt_iter* iter) const { mnt_free_iter(iter); }
};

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
    const std::unique_ptr<libmnt_table, TableDeleter> table(mnt_new_table());
    const std::unique_ptr<libmnt_iter, IterDeleter> iter(mnt_new_iter(MNT_ITER_FORWARD));
    if (!table || !iter)
        return points;
    // A line the parser cannot take is skipped, not the whole table.
    mnt_table_set_parser_errcb(table.get(), [](libmnt_table*, const char*, int) { return 1; });
    if (mnt_table_parse_file(table.get(), "/proc/self/mountinfo") != 0)
        return points;
    libmnt_fs* fs = nullptr;
    while (mnt_table_next_fs(table.get(), iter.get(), &fs) == 0) {
        if (const char* target = mnt_fs_get_target(fs))
            points->add(target);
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
