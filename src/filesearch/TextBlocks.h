#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Text appended piece by piece into blocks that never move: growing costs no
// copy of what is already held and no moment with two buffers alive, which a
// doubling string has with a million names in it.
class TextBlocks
{
public:
    static constexpr std::size_t BlockSize = std::size_t{1} << 16;

    struct Place
    {
        std::uint32_t block;
        std::uint32_t offset;
    };

    // Room for size bytes, in one block (a block of its own when larger
    // than BlockSize); the caller writes them at at(place).
    Place reserve(std::size_t size)
    {
        // Most text is a name of a few dozen bytes, which the last block has
        // room for.
        if (m_blocks.empty() || m_capacity - m_used < size)
            addBlock(size);
        const Place place{static_cast<std::uint32_t>(m_blocks.size() - 1),
                          static_cast<std::uint32_t>(m_used)};
        m_used += size;
        return place;
    }
    char* at(Place place) { return m_blocks[place.block].get() + place.offset; }
    const char* at(Place place) const { return m_blocks[place.block].get() + place.offset; }

    void clear();
    std::size_t bytesHeld() const { return m_held + m_blocks.capacity() * sizeof(m_blocks[0]); }

private:
    // A new last block with room for size bytes.
    void addBlock(std::size_t size);

    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_used = 0;     // of the last block
    std::size_t m_capacity = 0; // of the last block
    std::size_t m_held = 0;
};
