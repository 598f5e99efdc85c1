#include "dbengine/dstable/dstable_pageblock.h"

#include <sys/mman.h>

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

} // namespace dstable
