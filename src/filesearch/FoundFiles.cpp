#include "filesearch/FoundFiles.h"

#include "filesearch/ShownText.h"

bool FoundFiles::add(const std::string& prefix, std::string_view name)
{
    if (m_entries.size() >= m_capacity)
        return false;
    if (m_prefixes.empty() || m_prefixes.back() != prefix)
        m_prefixes.push_back(prefix);
    m_names.append(name);
    m_entries.push_back({static_cast<std::uint32_t>(m_prefixes.size() - 1),
                         static_cast<std::uint32_t>(m_names.size())});
    return true;
}

void FoundFiles::clear()
{
    // Give the memory back: a reset after a huge search should not keep it.
    std::vector<std::string>().swap(m_prefixes);
    std::vector<Entry>().swap(m_entries);
    std::string().swap(m_names);
}

std::string FoundFiles::path(std::size_t index) const
{
    const Entry& entry = m_entries[index];
    const std::uint32_t begin = index == 0 ? 0 : m_entries[index - 1].nameEnd;
    std::string result = m_prefixes[entry.prefix];
    result.append(m_names, begin, entry.nameEnd - begin);
    return result;
}

QString FoundFiles::text(std::size_t index) const
{
    return shownText(path(index));
}

std::size_t FoundFiles::bytesHeld() const
{
    std::size_t bytes = m_entries.capacity() * sizeof(Entry) + m_names.capacity() +
                        m_prefixes.capacity() * sizeof(std::string);
    for (const std::string& prefix : m_prefixes)
        bytes += prefix.capacity() > 15 ? prefix.capacity() + 1 : 0;
    return bytes;
}
