#include "filesearch/FolderListing.h"

#include "filesearch/FilePattern.h"
#include "filesearch/NameKey.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

constexpr std::size_t LongestName = std::numeric_limits<std::uint8_t>::max();
// Past this many, the buffer matches are gathered in is given back.
constexpr std::size_t LargestKeptMatches = 16384;

bool shown(const FolderEntry& entry)
{
    // A longer name than any Linux file system allows is left out, not cut.
    return !entry.name.empty() && entry.name.front() != '.' && entry.name.size() <= LongestName;
}

} // namespace

std::shared_ptr<const FolderListing> FolderListing::of(const FolderEntries& entries)
{
    // First what it takes: the entries shown and the bytes of their names and
    // of the keys that differ from them. Only names beyond ASCII need their
    // keys made now, by Unicode folding; they are kept for the filling.
    std::size_t folders = 0;
    std::size_t files = 0;
    std::size_t textBytes = 0;
    std::vector<std::string> unicodeKeys;
    for (const FolderEntry entry : entries) {
        if (!shown(entry))
            continue;
        ++(entry.kind == FolderEntry::Kind::File ? files : folders);
        textBytes += entry.name.size();
        switch (namekey::foldingOf(entry.name)) {
        case namekey::Folding::None:
            break;
        case namekey::Folding::Ascii:
            textBytes += entry.name.size();
            break;
        case namekey::Folding::Unicode:
            unicodeKeys.push_back(namekey::fold(entry.name));
            if (unicodeKeys.back() != entry.name)
                textBytes += unicodeKeys.back().size();
            break;
        }
    }
    if (textBytes > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("A folder holds more names than a listing can.");

    auto listing = std::make_shared<FolderListing>();
    listing->m_folderCount = folders;
    listing->m_fileCount = files;
    listing->m_textBytes = textBytes;
    // One buffer for the records and, after them, the text.
    const std::size_t records = folders + files;
    listing->m_entries = std::make_unique_for_overwrite<Entry[]>(
        records + (textBytes + sizeof(Entry) - 1) / sizeof(Entry));
    char* const text = reinterpret_cast<char*>(listing->m_entries.get() + records);
    listing->m_text = text;

    Entry* nextFolder = listing->m_entries.get();
    Entry* nextFile = nextFolder + folders;
    std::size_t at = 0;
    auto unicodeKey = unicodeKeys.begin();
    for (const FolderEntry entry : entries) {
        if (!shown(entry))
            continue;
        const std::string_view name = entry.name;
        Entry& record = entry.kind == FolderEntry::Kind::File ? *nextFile++ : *nextFolder++;
        record.at = static_cast<std::uint32_t>(at);
        record.nameLength = static_cast<std::uint8_t>(name.size());
        record.keyLength = 0;
        record.walkable = entry.kind == FolderEntry::Kind::Folder;
        std::copy(name.begin(), name.end(), text + at);
        at += name.size();
        switch (namekey::foldingOf(name)) {
        case namekey::Folding::None:
            break;
        case namekey::Folding::Ascii:
            namekey::foldAscii(name, text + at);
            record.keyLength = static_cast<std::uint16_t>(name.size());
            at += name.size();
            break;
        case namekey::Folding::Unicode: {
            // A few times the name's length at most (an undecodable byte
            // folds to the three bytes of U+FFFD), well within 16 bits.
            const std::string& key = *unicodeKey++;
            if (key != name) {
                std::copy(key.begin(), key.end(), text + at);
                record.keyLength = static_cast<std::uint16_t>(key.size());
                at += key.size();
            }
            break;
        }
        }
    }

    const auto byName = [&listing](const Entry& a, const Entry& b) {
        return namekey::less(listing->key(a), listing->name(a), listing->key(b), listing->name(b));
    };
    Entry* const begin = listing->m_entries.get();
    std::sort(begin, begin + folders, byName);
    return listing;
}

std::size_t FolderListing::bytes() const
{
    return sizeof(*this) + (m_folderCount + m_fileCount) * sizeof(Entry) + m_textBytes;
}

std::shared_ptr<const FolderListing::Matches>
FolderListing::matching(const FilePattern& pattern) const
{
    // Most folders match nothing; they all share one empty result, held by
    // nobody, so no count is kept for it either.
    static const Matches none;
    // Matched into a buffer kept for the thread's next folder, then copied
    // once at their size.
    thread_local Matches found;
    found.clear();
    for (std::size_t i = 0; i < m_fileCount; ++i) {
        if (pattern.matches(fileKey(i)))
            found.push_back(static_cast<std::uint32_t>(i));
    }
    if (found.empty())
        return std::shared_ptr<const Matches>(std::shared_ptr<const Matches>(), &none);
    std::sort(found.begin(), found.end(), [this](std::uint32_t a, std::uint32_t b) {
        const Entry& ea = file(a);
        const Entry& eb = file(b);
        return namekey::less(key(ea), name(ea), key(eb), name(eb));
    });
    auto matches = std::make_shared<Matches>(found.begin(), found.end());
    // A folder of many names leaves no large buffer behind.
    if (found.capacity() > LargestKeptMatches)
        Matches().swap(found);
    return matches;
}
