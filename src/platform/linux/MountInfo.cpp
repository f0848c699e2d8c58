#include "platform/linux/MountInfo.h"

#include <libmount.h>
#include <memory>

namespace {

struct TableDeleter
{
    void operator()(libmnt_table* table) const { mnt_unref_table(table); }
};
struct IterDeleter
{
    void operator()(libmnt_iter* iter) const { mnt_free_iter(iter); }
};

std::string field(const char* text)
{
    return text ? std::string(text) : std::string();
}

} // namespace

bool readMountInfo(const std::string& path, std::vector<MountInfoEntry>& mounts)
{
    const std::unique_ptr<libmnt_table, TableDeleter> table(mnt_new_table());
    const std::unique_ptr<libmnt_iter, IterDeleter> iter(mnt_new_iter(MNT_ITER_FORWARD));
    if (!table || !iter)
        return false;
    // A line the parser cannot take is skipped, not the whole table.
    mnt_table_set_parser_errcb(table.get(), [](libmnt_table*, const char*, int) { return 1; });
    if (mnt_table_parse_file(table.get(), path.c_str()) != 0)
        return false;
    libmnt_fs* fs = nullptr;
    while (mnt_table_next_fs(table.get(), iter.get(), &fs) == 0)
        mounts.push_back({field(mnt_fs_get_target(fs)), field(mnt_fs_get_source(fs)),
                          field(mnt_fs_get_fstype(fs))});
    return true;
}
