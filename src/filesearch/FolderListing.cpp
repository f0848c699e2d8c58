#include "filesearch/FolderListing.h"

#include "filesearch/FilePattern.h"
#include "filesearch/NameKey.h"

#include <algorithm>

namespace {

template <typename Entry> void sortByName(std::vector<Entry>& entries)
{
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return namekey::less(a.key, a.name, b.key, b.name);
    });
}

} // namespace

std::shared_ptr<const FolderListing> FolderListing::of(std::vector<FolderEntry>& entries)
{
    auto listing = std::make_shared<FolderListing>();
    // Sized once: a folder of 50,000 files would otherwise hold a half-grown
    // copy beside the grown one for a moment.
    const auto files = std::count_if(entries.begin(), entries.end(), [](const FolderEntry& e) {
        return e.kind == FolderEntry::Kind::File;
    });
    listing->files.reserve(static_cast<std::size_t>(files));
    listing->folders.reserve(entries.size() - static_cast<std::size_t>(files));
    for (FolderEntry& entry : entries) {
        if (entry.name.empty() || entry.name.front() == '.')
            continue;
        std::string key = namekey::fold(entry.name);
        if (entry.kind == FolderEntry::Kind::File) {
            listing->files.push_back({std::move(entry.name), std::move(key)});
        } else {
            Subfolder folder;
            folder.name = std::move(entry.name);
            folder.key = std::move(key);
            folder.walkable = entry.kind == FolderEntry::Kind::Folder;
            listing->folders.push_back(std::move(folder));
        }
    }
    sortByName(listing->folders);
    sortByName(listing->files);
    return listing;
}

std::shared_ptr<const FolderListing::Matches>
FolderListing::matching(const FilePattern& pattern) const
{
    auto matches = std::make_shared<Matches>();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (pattern.matches(files[i].key))
            matches->push_back(static_cast<std::uint32_t>(i));
    }
    return matches;
}
