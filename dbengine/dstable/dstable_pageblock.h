// Memory for the blocks a table's records are read into.
#pragma once

#include <cstddef>

namespace dstable
{

// Room for one block of records in pages of its own, given back to the system when the block goes: the
// blocks of a load on several threads leave nothing behind in the threads' allocator arenas.
class TPageBlock
{
public:
    TPageBlock() = default;
    ~TPageBlock();
    TPageBlock(const TPageBlock&) = delete;
    TPageBlock& operator=(const TPageBlock&) = delete;

    // Room for at least size bytes; false when the system gives none.
    bool Reserve(size_t size);
    unsigned char* data() const { return m_Data; }

private:
    unsigned char* m_Data = nullptr;
    size_t m_Capacity = 0;
};

} // namespace dstable
