#include "filesearch/FolderListing.h"

#include "filesearch/FilePattern.h"
#include "filesearch/NameKey.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

constexpr std::size_t LongestName = std::numeric_limits<std::uint8_t>::max();
// Past this many entries, a buffer kept for the thread's next folder is
// given back: a folder of many names leaves no large buffer behind.
constexpr std::size_t LargestKept = 16384;

bool shown(const FolderEntry& entry)
{
    // A longer name than any Linux file system allows is left out, not cut.
    return !entry.name.empty() && entry.name.front() != '.' && entry.name.size() <= LongestName;
}

// The eight bytes of key from at on (zeros past its end) as one number, the
// first the highest: numbers compare as the bytes would.
std::uint64_t eightBytes(std::string_view key, std::size_t at)
{
    std::uint64_t bytes = 0;
    if (key.size() >= at + 8) {
        std::memcpy(&bytes, key.data() + at, 8);
        return __builtin_bswap64(bytes);
    }
    for (std::size_t i = 0; i < 8; ++i)
        bytes = bytes << 8 | (at + i < key.size() ? static_cast<unsigned char>(key[at + i]) : 0);
    return bytes;
}

// Sorts items by their numbers, as a radix sort: a pass for each byte of
// the numbers that is not the same in all of them. Equal numbers keep their
// order. Past a few hundred items this takes a fraction of the comparisons
// of a comparison sort.
template <typename Keyed> void sortByNumbers(std::vector<Keyed>& items, std::vector<Keyed>& spare)
{
    const std::size_t count = items.size();
    std::uint32_t counts[8][256] = {};
    for (const Keyed& item : items) {
        for (int byte = 0; byte < 8; ++byte)
            ++counts[byte][(item.bytes >> (8 * byte)) & 0xff];
    }
    spare.resize(count);
    Keyed* from = items.data();
    Keyed* to = spare.data();
    for (int byte = 0; byte < 8; ++byte) {
        std::uint32_t* const starts = counts[byte];
        if (starts[(from[0].bytes >> (8 * byte)) & 0xff] == count)
            continue; // every number has this byte
        std::uint32_t sum = 0;
        for (int value = 0; value < 256; ++value)
            sum += std::exchange(starts[value], sum);
        for (std::size_t i = 0; i < count; ++i)
            to[starts[(from[i].bytes >> (8 * byte)) & 0xff]++] = from[i];
        std::swap(from, to);
    }
    if (from != items.data())
        std::copy(from, from + count, items.data());
}

// Sorts items as namekey::less orders their keys and names. The names of one
// folder often share a start ("IMG_", "file_"), which would make every
// comparison a string comparison: items are ordered first by the eight key
// bytes after the start all of them share, as one number, and only where
// those tie by their whole keys.
template <typename Item, typename KeyOf, typename NameOf>
void sortByKey(Item* items, std::size_t count, KeyOf keyOf, NameOf nameOf)
{
    const auto less = [&](const Item& a, const Item& b) {
        return namekey::less(keyOf(a), nameOf(a), keyOf(b), nameOf(b));
    };
    if (count < 32) {
        std::sort(items, items + count, less);
        return;
    }
    const std::string_view first = keyOf(items[0]);
    std::size_t shared = first.size();
    for (std::size_t i = 1; i < count && shared > 0; ++i) {
        const std::string_view key = keyOf(items[i]);
        const std::size_t length = std::min(shared, key.size());
        shared = static_cast<std::size_t>(
            std::mismatch(first.begin(), first.begin() + length, key.begin()).first -
            first.begin());
    }
    struct Keyed
    {
        std::uint64_t bytes;
        Item item;
    };
    // Kept for the thread's next folder, unless a large one made them large.
    thread_local std::vector<Keyed> keyed;
    thread_local std::vector<Keyed> spare;
    keyed.clear();
    for (std::size_t i = 0; i < count; ++i)
        keyed.push_back({eightBytes(keyOf(items[i]), shared), items[i]});
    if (count < 256) {
        std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
            return a.bytes != b.bytes ? a.bytes < b.bytes : less(a.item, b.item);
        });
    } else {
        sortByNumbers(keyed, spare);
        // Runs of equal numbers are put in order by their whole keys.
        for (auto run = keyed.begin(); run != keyed.end();) {
            const auto end = std::find_if(
                run + 1, keyed.end(), [&](const Keyed& item) { return item.bytes != run->bytes; });
            if (end - run > 1) {
                std::sort(run, end,
                          [&](const Keyed& a, const Keyed& b) { return less(a.item, b.item); });
            }
            run = end;
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        items[i] = keyed[i].item;
    if (keyed.capacity() > LargestKept) {
        std::vector<Keyed>().swap(keyed);
        std::vector<Keyed>().swap(spare);
    }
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
    // What folding each name shown takes, and the keys of names beyond ASCII
    // one after another with their lengths (0: the key is the name), for the
    // filling; kept for the thread's next folder.
    thread_local std::vector<namekey::Folding> foldings;
    thread_local std::string unicodeKeys;
    thread_local std::vector<std::uint16_t> unicodeLengths;
    foldings.clear();
    unicodeKeys.clear();
    unicodeLengths.clear();
    for (const FolderEntry entry : entries) {
        if (!shown(entry))
            continue;
        ++(entry.kind == FolderEntry::Kind::File ? files : folders);
        textBytes += entry.name.size();
        foldings.push_back(namekey::foldingOf(entry.name));
        switch (foldings.back()) {
        case namekey::Folding::None:
            break;
        case namekey::Folding::Ascii:
            textBytes += entry.name.size();
            break;
        case namekey::Folding::Unicode: {
            // A few times the name's length at most (an undecodable byte
            // folds to the three bytes of U+FFFD), well within 16 bits.
            const std::size_t start = unicodeKeys.size();
            namekey::foldUnicode(entry.name, unicodeKeys);
            if (std::string_view(unicodeKeys).substr(start) == entry.name) {
                unicodeKeys.resize(start);
                unicodeLengths.push_back(0);
            } else {
                unicodeLengths.push_back(static_cast<std::uint16_t>(unicodeKeys.size() - start));
                textBytes += unicodeKeys.size() - start;
            }
            break;
        }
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
    const char* unicodeKey = unicodeKeys.data();
    auto unicodeLength = unicodeLengths.begin();
    auto folding = foldings.begin();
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
        switch (*folding++) {
        case namekey::Folding::None:
            break;
        case namekey::Folding::Ascii:
            namekey::foldAscii(name, text + at);
            record.keyLength = static_cast<std::uint16_t>(name.size());
            at += name.size();
            break;
        case namekey::Folding::Unicode:
            if (const std::uint16_t length = *unicodeLength++; length != 0) {
                std::copy(unicodeKey, unicodeKey + length, text + at);
                record.keyLength = length;
                unicodeKey += length;
                at += length;
            }
            break;
        }
    }

    if (foldings.capacity() > LargestKept) {
        std::vector<namekey::Folding>().swap(foldings);
        std::vector<std::uint16_t>().swap(unicodeLengths);
    }
    if (unicodeKeys.capacity() > LargestKept * 8)
        std::string().swap(unicodeKeys);
    sortByKey(
        listing->m_entries.get(), folders,
        [&listing](const Entry& entry) { return listing->key(entry); },
        [&listing](const Entry& entry) { return listing->name(entry); });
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
    sortByKey(
        found.data(), found.size(), [this](std::uint32_t index) { return key(file(index)); },
        [this](std::uint32_t index) { return name(file(index)); });
    auto matches = std::make_shared<Matches>(found.begin(), found.end());
    if (found.capacity() > LargestKept)
        Matches().swap(found);
    return matches;
}
