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
    Place reserve(std::size_t size);
    char* at(Place place) { return m_blocks[place.block].get() + place.offset; }
    const char* at(Place place) const { return m_blocks[place.block].get() + place.offset; }

    void clear();
    std::size_t bytesHeld() const { return m_held + m_blocks.capacity() * sizeof(m_blocks[0]); }

private:
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_used = 0;     // of the last block
    std::size_t m_capacity = 0; // of the last block
    std::size_t m_held = 0;
};
