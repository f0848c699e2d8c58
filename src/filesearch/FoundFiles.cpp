#include "filesearch/FoundFiles.h"

#include "filesearch/ShownText.h"

#include <cstring>

static_assert(TextBlocks::BlockSize == std::size_t{1} << 16, "Entry::name packs 16-bit offsets");

bool FoundFiles::add(const std::string& folder, std::string_view name)
{
    if (m_entries.size() >= m_capacity || name.size() > LongestName)
        return false;
    if (m_folders.empty() || folder != m_lastFolder) {
        m_lastFolder = folder;
        const bool slash = folder.empty() || folder.back() != '/';
        const std::size_t length = folder.size() + (slash ? 1 : 0);
        const TextBlocks::Place place = m_folderText.reserve(length);
        char* text = m_folderText.at(place);
        std::memcpy(text, folder.data(), folder.size());
        if (slash)
            text[folder.size()] = '/';
        m_folders.push_back({place, static_cast<std::uint32_t>(length)});
    }
    const TextBlocks::Place place = m_names.reserve(2 + name.size());
    unsigned char* text = reinterpret_cast<unsigned char*>(m_names.at(place));
    text[0] = static_cast<unsigned char>(name.size() & 0xff);
    text[1] = static_cast<unsigned char>(name.size() >> 8);
    std::memcpy(text + 2, name.data(), name.size());
    m_entries.push_back(
        {static_cast<std::uint32_t>(m_folders.size() - 1), place.block << 16 | place.offset});
    return true;
}

void FoundFiles::clear()
{
    // Give the memory back: a reset after a huge search should not keep it.
    std::deque<Folder>().swap(m_folders);
    std::deque<Entry>().swap(m_entries);
    m_folderText.clear();
    m_names.clear();
    std::string().swap(m_lastFolder);
}

std::string FoundFiles::path(std::size_t index) const
{
    const Entry& entry = m_entries[index];
    const Folder& folder = m_folders[entry.folder];
    const auto* name =
        reinterpret_cast<const unsigned char*>(m_names.at({entry.name >> 16, entry.name & 0xffff}));
    const std::size_t nameLength = name[0] | std::size_t{name[1]} << 8;
    std::string result;
    result.reserve(folder.length + nameLength);
    result.append(m_folderText.at(folder.place), folder.length);
    result.append(reinterpret_cast<const char*>(name + 2), nameLength);
    return result;
}

QString FoundFiles::text(std::size_t index) const
{
    return shownText(path(index));
}

std::size_t FoundFiles::bytesHeld() const
{
    // A deque holds its elements in blocks of 512 bytes, plus a map of them.
    const auto dequeBytes = [](std::size_t count, std::size_t size) {
        const std::size_t perBlock = std::max<std::size_t>(1, 512 / size);
        const std::size_t blocks = (count + perBlock - 1) / perBlock;
        return blocks * 512 + blocks * sizeof(void*);
    };
    return dequeBytes(m_folders.size(), sizeof(Folder)) +
           dequeBytes(m_entries.size(), sizeof(Entry)) + m_folderText.bytesHeld() +
           m_names.bytesHeld() + m_lastFolder.capacity();
}
