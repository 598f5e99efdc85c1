// Memory for the blocks a table's records are read into, and for the large arrays a load fills.
#pragma once

#include <cstddef>
#include <vector>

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

// Asks the system to back the whole pages of [data, data + bytes) with huge pages where it can: a load
// that fills hundreds of megabytes then takes a page fault per 2 MiB instead of per 4 KiB. Harmless
// where the system has none or declines.
void AdviseHugePages(const void* data, size_t bytes);

// Writes to every page of the fresh memory [data, data + bytes) on up to WorkerCount() threads, in
// pieces of at least 2 MiB: the system's first touch of each page (zeroing it, and in a virtual machine
// getting it back from the host) is shared out instead of paid on one thread. Does nothing for less.
void TouchPagesInParallel(void* data, size_t bytes);

// Empties `array` and makes room in it for `count` elements: when its room is less, fresh memory so
// advised and first touched, for an array that is filled at once (a load's, or one over every record).
template <class T> void ReserveForFill(std::vector<T>& array, size_t count)
{
    array.clear();
    if (array.capacity() >= count)
        return;
    std::vector<T>().swap(array);
    array.reserve(count);
    AdviseHugePages(array.data(), count * sizeof(T));
    TouchPagesInParallel(array.data(), count * sizeof(T));
}

// `count` value-initialised elements in fresh memory made as ReserveForFill makes it.
template <class T> std::vector<T> MakeLoadArray(size_t count)
{
    std::vector<T> array;
    ReserveForFill(array, count);
    array.resize(count);
    return array;
}

} // namespace dstable
