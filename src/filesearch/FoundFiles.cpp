#include "filesearch/FoundFiles.h"

#include "filesearch/ShownText.h"

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(TextBlocks::BlockSize == std::size_t{1} << 16, "text places pack 16-bit offsets");

std::string_view FoundFiles::textAt(std::uint32_t at) const
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_text.at({at >> 16, at & 0xffff}));
    return {reinterpret_cast<const char*>(bytes + 2), bytes[0] | std::size_t{bytes[1]} << 8};
}

namespace {

// How many bytes a and b start with alike, compared eight at a time.
std::size_t sameStart(std::string_view a, std::string_view b)
{
    const std::size_t size = std::min(a.size(), b.size());
    std::size_t same = 0;
    for (; same + 8 <= size; same += 8) {
        std::uint64_t wordA;
        std::uint64_t wordB;
        std::memcpy(&wordA, a.data() + same, 8);
        std::memcpy(&wordB, b.data() + same, 8);
        if (wordA != wordB) {
            const std::uint64_t differ = wordA ^ wordB;
            if constexpr (std::endian::native == std::endian::little)
                return same + static_cast<std::size_t>(std::countr_zero(differ)) / 8;
            else
                return same + static_cast<std::size_t>(std::countl_zero(differ)) / 8;
        }
    }
    while (same < size && a[same] == b[same])
        ++same;
    return same;
}

} // namespace

// The folder record of path, made with the records above it that are
// missing. The walk adds the results of one folder after another in a tree,
// so the chain of the last one mostly holds the next one's parents: the two
// paths are compared once, and only where path goes on from the levels kept
// is it copied and taken apart.
std::uint32_t FoundFiles::folderOf(const std::string& path)
{
    if (!m_chain.empty()) {
        const std::size_t same = sameStart(path, m_chainPath);
        if (same == path.size() && same == m_chainPath.size())
            return m_chain.back().second;
        // Keep the levels of the chain that path is inside of.
        while (!m_chain.empty()) {
            const std::size_t end = m_chain.back().first;
            if (end <= same && (end == 1 || path.size() == end || path[end] == '/'))
                break;
            m_chain.pop_back();
        }
    }
    std::size_t start = 1;
    if (m_chain.empty()) {
        m_folders.push_back({NoFolder, addText({})});
        m_chain.emplace_back(1, static_cast<std::uint32_t>(m_folders.size() - 1));
        m_chainPath = path;
    } else {
        // What the levels kept end at is path's already.
        start = m_chain.back().first;
        m_chainPath.resize(start);
        m_chainPath.append(path, start);
    }
    while (start < path.size()) {
        if (path[start] == '/')
            ++start;
        std::size_t end = start;
        while (end < path.size() && path[end] != '/')
            ++end;
        if (end - start > LongestName) {
            m_chain.clear(); // the levels made so far are kept, but not the chain
            return NoFolder;
        }
        if (end > start) {
            m_folders.push_back({m_chain.back().second,
                                 addText(std::string_view(path).substr(start, end - start))});
            m_chain.emplace_back(end, static_cast<std::uint32_t>(m_folders.size() - 1));
        }
        start = end;
    }
    return m_chain.back().second;
}

void FoundFiles::clear()
{
    // Give the memory back: a reset after a huge search should not keep it.
    m_text.clear();
    std::deque<std::uint32_t>().swap(m_names);
    std::deque<Folder>().swap(m_folders);
    std::vector<Run>().swap(m_runs);
    std::string().swap(m_chainPath);
    std::vector<std::pair<std::size_t, std::uint32_t>>().swap(m_chain);
}

void FoundFiles::appendFolder(std::string& path, std::uint32_t folder) const
{
    const Folder& record = m_folders[folder];
    if (record.parent != NoFolder)
        appendFolder(path, record.parent);
    path += textAt(record.name);
    path += '/';
}

std::string FoundFiles::path(std::size_t index) const
{
    const auto run = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                      [](std::size_t i, const Run& r) { return i < r.first; }) -
                     1;
    std::string result;
    appendFolder(result, run->folder);
    result += textAt(m_names[index]);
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
        const std::size_t blocks = (count * size + 511) / 512;
        return blocks * (512 + sizeof(void*));
    };
    return m_text.bytesHeld() + dequeBytes(m_names.size(), sizeof(std::uint32_t)) +
           dequeBytes(m_folders.size(), sizeof(Folder)) + m_runs.capacity() * sizeof(Run) +
           m_chainPath.capacity() + m_chain.capacity() * sizeof(m_chain[0]);
}
