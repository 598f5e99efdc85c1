/*
 * Takes page-aligned memory for record blocks straight from mmap, and prepares large arrays before
 * they are filled. For an array the huge-page advice comes before the touching, since it is the
 * first write to a page that makes the system back it.
 */
#include "dbengine/dstable/dstable_pageblock.h"

#include "dbengine/dstable/dstable_parallel.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace dstable
{

TPageBlock::~TPageBlock()
{
    if (m_Data != nullptr)
        ::munmap(m_Data, m_Capacity);
}

bool TPageBlock::Reserve(size_t size)
{
    if (size <= m_Capacity)
        return true;
    void* pages = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        return false;
    // The old pages go only once the new ones exist, so a failed call keeps the block as it was.
    // Their bytes are not carried over.
    if (m_Data != nullptr)
        ::munmap(m_Data, m_Capacity);
    m_Data = static_cast<unsigned char*>(pages);
    m_Capacity = size;
    return true;
}

void AdviseHugePages(const void* data, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    static const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down to whole pages: with 4096-byte pages, address 5000
    // and 10000 bytes give 8192 to 12288.
    const uintptr_t first = (uintptr_t(data) + page - 1) / page * page;
    const uintptr_t end = (uintptr_t(data) + bytes) / page * page;
    if (data != nullptr && end > first)
        (void)::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void TouchPagesInParallel(void* data, size_t bytes)
{
    const size_t kPiece = size_t(2) << 20;
    // Below 4 MiB this is at most 1, and nothing is touched.
    const int pieces = int(std::min<size_t>(size_t(WorkerCount()), bytes / kPiece));
    if (data == nullptr || pieces < 2)
        return;
    static const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    // Volatile keeps the compiler from dropping the stores.
    auto* bytesOf = static_cast<volatile unsigned char*>(data);
    RunTasks(pieces,
             [&](int piece)
             {
                 const size_t first = bytes * size_t(piece) / size_t(pieces);
                 const size_t last = bytes * size_t(piece + 1) / size_t(pieces);
                 for (size_t at = first; at < last; at += page)
                     bytesOf[at] = 0;
             });
}

} // namespace dstable
