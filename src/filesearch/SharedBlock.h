#pragma once

#include <cstddef>
#include <memory>

// A shared object and bytes of room after it in one allocation with its
// shared count: an object sized by what it holds, made for every folder a
// search reads, costs one allocation instead of one for the object and
// another for what it holds. The room is aligned as malloc aligns, and goes
// with the object.
template <typename T> std::shared_ptr<T> makeSharedWithRoom(std::size_t bytes, char*& room);

namespace sharedblock {

// The allocator allocate_shared is given: its one allocation, of the shared
// count with the object in it, is made larger by the room's bytes.
template <typename T> class WithRoom
{
public:
    using value_type = T;

    WithRoom(std::size_t bytes, char** room) : m_bytes(bytes), m_room(room) {}
    template <typename U>
    WithRoom(const WithRoom<U>& other) : m_bytes(other.m_bytes), m_room(other.m_room)
    {
    }

    T* allocate(std::size_t count)
    {
        constexpr std::size_t align = alignof(std::max_align_t);
        const std::size_t head = (count * sizeof(T) + align - 1) / align * align;
        char* const block = static_cast<char*>(::operator new(head + m_bytes));
        *m_room = block + head;
        return reinterpret_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) noexcept { ::operator delete(block); }

    template <typename U> bool operator==(const WithRoom<U>&) const { return true; }

private:
    template <typename U> friend class WithRoom;

    std::size_t m_bytes;
    char** m_room;
};

} // namespace sharedblock

template <typename T> std::shared_ptr<T> makeSharedWithRoom(std::size_t bytes, char*& room)
{
    return std::allocate_shared<T>(sharedblock::WithRoom<T>(bytes, &room));
}
