#include "dbengine/dstable/dstable_pageblock.h"

#include <sys/mman.h>
#include <unistd.h>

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
    const uintptr_t first = (uintptr_t(data) + page - 1) / page * page;
    const uintptr_t end = (uintptr_t(data) + bytes) / page * page;
    if (data != nullptr && end > first)
        (void)::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace dstable
