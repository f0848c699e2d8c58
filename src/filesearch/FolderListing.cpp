#include "filesearch/FolderListing.h"

#include "filesearch/FilePattern.h"
#include "filesearch/NameKey.h"
#include "filesearch/SharedBlock.h"
#include "platform/CopyBytes.h"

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

std::shared_ptr<const FolderListing> FolderListing::of(const FolderEntries& entries,
                                                       const FilePattern* pattern)
{
    // First what it takes: the entries shown, the bytes of their names and
    // of the keys that differ from them, and the files the pattern matches.
    // Only names beyond ASCII need their keys made now, by Unicode folding;
    // they are kept for the filling.
    std::size_t folders = 0;
    std::size_t files = 0;
    std::size_t textBytes = 0;
    // What folding each name shown takes, the keys of names beyond ASCII one
    // after another with their lengths (0: the key is the name), and the
    // files matched, for the filling; kept for the thread's next folder.
    thread_local std::vector<namekey::Folding> foldings;
    thread_local std::string unicodeKeys;
    thread_local std::vector<std::uint16_t> unicodeLengths;
    thread_local std::vector<std::uint32_t> matched;
    foldings.clear();
    unicodeKeys.clear();
    unicodeLengths.clear();
    matched.clear();
    char asciiKey[LongestName];
    for (const FolderEntry entry : entries) {
        if (!shown(entry))
            continue;
        const bool isFile = entry.kind == FolderEntry::Kind::File;
        textBytes += entry.name.size();
        foldings.push_back(namekey::foldingOf(entry.name));
        std::string_view key = entry.name;
        switch (foldings.back()) {
        case namekey::Folding::None:
            break;
        case namekey::Folding::Ascii:
            textBytes += entry.name.size();
            if (isFile && pattern) {
                namekey::foldAscii(entry.name, asciiKey);
                key = std::string_view(asciiKey, entry.name.size());
            }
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
                key = std::string_view(unicodeKeys).substr(start);
            }
            break;
        }
        }
        if (isFile && pattern && pattern->matches(key))
            matched.push_back(static_cast<std::uint32_t>(files));
        ++(isFile ? files : folders);
    }
    if (textBytes > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("A folder holds more names than a listing can.");

    // One block for the listing, its records, its matches and the text.
    const std::size_t records = folders + files;
    char* room = nullptr;
    auto listing = makeSharedWithRoom<FolderListing>(
        records * sizeof(Entry) + matched.size() * sizeof(std::uint32_t) + textBytes, room);
    auto* const entryRoom = reinterpret_cast<Entry*>(room);
    auto* const matchRoom = reinterpret_cast<std::uint32_t*>(entryRoom + records);
    char* const text = reinterpret_cast<char*>(matchRoom + matched.size());
    listing->m_entries = entryRoom;
    listing->m_text = text;
    listing->m_folderCount = folders;
    listing->m_fileCount = files;
    listing->m_textBytes = textBytes;

    Entry* nextFolder = entryRoom;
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
        copyBytes(text + at, name.data(), name.size());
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

    const FolderListing& made = *listing;
    sortByKey(
        entryRoom, folders, [&made](const Entry& entry) { return made.key(entry); },
        [&made](const Entry& entry) { return made.name(entry); });
    if (pattern) {
        std::copy(matched.begin(), matched.end(), matchRoom);
        sortByKey(
            matchRoom, matched.size(),
            [&made](std::uint32_t index) { return made.key(made.file(index)); },
            [&made](std::uint32_t index) { return made.name(made.file(index)); });
        listing->m_matches = Matches(matchRoom, matched.size());
        listing->m_matched = true;
    }

    if (foldings.capacity() > LargestKept) {
        std::vector<namekey::Folding>().swap(foldings);
        std::vector<std::uint16_t>().swap(unicodeLengths);
    }
    if (matched.capacity() > LargestKept)
        std::vector<std::uint32_t>().swap(matched);
    if (unicodeKeys.capacity() > LargestKept * 8)
        std::string().swap(unicodeKeys);
    return listing;
}

std::size_t FolderListing::bytes() const
{
    return sizeof(*this) + (m_folderCount + m_fileCount) * sizeof(Entry) +
           m_matches.size() * sizeof(std::uint32_t) + m_textBytes;
}

std::vector<std::uint32_t> FolderListing::matching(const FilePattern& pattern) const
{
    std::vector<std::uint32_t> found;
    for (std::size_t i = 0; i < m_fileCount; ++i) {
        if (pattern.matches(fileKey(i)))
            found.push_back(static_cast<std::uint32_t>(i));
    }
    sortByKey(
        found.data(), found.size(), [this](std::uint32_t index) { return key(file(index)); },
        [this](std::uint32_t index) { return name(file(index)); });
    return found;
}
