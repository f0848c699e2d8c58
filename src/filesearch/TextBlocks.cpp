#include "filesearch/TextBlocks.h"

#include <algorithm>

void TextBlocks::addBlock(std::size_t size)
{
    // Nothing changes until the block is held: a failed allocation leaves
    // the last block as it was.
    const std::size_t capacity = std::max(BlockSize, size);
    m_blocks.push_back(std::make_unique_for_overwrite<char[]>(capacity));
    m_capacity = capacity;
    m_held += capacity;
    m_used = 0;
}

void TextBlocks::clear()
{
    std::vector<std::unique_ptr<char[]>>().swap(m_blocks);
    m_used = 0;
    m_capacity = 0;
    m_held = 0;
}
