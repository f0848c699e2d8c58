#include "filesearch/TextBlocks.h"

#include <algorithm>

TextBlocks::Place TextBlocks::reserve(std::size_t size)
{
    if (m_blocks.empty() || m_capacity - m_used < size) {
        m_capacity = std::max(BlockSize, size);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(m_capacity));
        m_held += m_capacity;
        m_used = 0;
    }
    const Place place{static_cast<std::uint32_t>(m_blocks.size() - 1),
                      static_cast<std::uint32_t>(m_used)};
    m_used += size;
    return place;
}

void TextBlocks::clear()
{
    std::vector<std::unique_ptr<char[]>>().swap(m_blocks);
    m_used = 0;
    m_capacity = 0;
    m_held = 0;
}
