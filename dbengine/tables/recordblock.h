// Where a table's records live: the records read by a load share one block, allocated once for the
// file's record count; a record made later is allocated on its own. Either way a record keeps its address
// until it is deleted or the table is loaded again.
//
// TRecordPtr owns one record of either kind; a plain std::unique_ptr converts to it. The block must
// outlive every TRecordPtr made from it (a table declares the block before its array).
#pragma once

#include "dbengine/dstable/dstable_pageblock.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// Destroys a record: one in a block is only destroyed (the block frees the memory), any other is deleted.
template <class Record> struct TRecordDeleter
{
    bool inBlock = false;

    TRecordDeleter() = default;
    explicit TRecordDeleter(bool blocked) : inBlock(blocked) {}
    TRecordDeleter(const std::default_delete<Record>&) {}

    void operator()(Record* record) const
    {
        if (inBlock)
            record->~Record();
        else
            delete record;
    }
};

template <class Record> using TRecordPtr = std::unique_ptr<Record, TRecordDeleter<Record>>;
template <class Record> using TRecordArray = std::vector<TRecordPtr<Record>>;

// Room for a fixed number of records in one allocation. The records made in it are destroyed by their
// TRecordPtr, never by the block.
template <class Record> class TRecordBlock
{
public:
    TRecordBlock() = default;
    ~TRecordBlock() { Release(); }
    TRecordBlock(const TRecordBlock&) = delete;
    TRecordBlock& operator=(const TRecordBlock&) = delete;

    // Frees the old room (its records must be gone) and takes room for `capacity` records.
    void Reset(size_t capacity)
    {
        Release();
        if (capacity == 0)
            return;
        m_Data = std::allocator<Record>().allocate(capacity);
        m_Capacity = capacity;
        dstable::AdviseHugePages(m_Data, capacity * sizeof(Record));
    }
    // A default record at place `index` (below the capacity) of a block filled out of order, as
    // several threads fill one: each place is made once, and Fill(count) follows before any Make.
    TRecordPtr<Record> MakeAt(size_t index)
    {
        Record* record = ::new (static_cast<void*>(m_Data + index)) Record();
        return TRecordPtr<Record>(record, TRecordDeleter<Record>(true));
    }
    // The first `count` places are taken (by MakeAt).
    void Fill(size_t count) { m_Used = std::min(count, m_Capacity); }
    // A default record in the next free place; one allocated on its own once the block is full.
    TRecordPtr<Record> Make()
    {
        if (m_Used == m_Capacity)
            return TRecordPtr<Record>(new Record);
        Record* record = ::new (static_cast<void*>(m_Data + m_Used)) Record();
        ++m_Used;
        return TRecordPtr<Record>(record, TRecordDeleter<Record>(true));
    }

private:
    void Release()
    {
        if (m_Data != nullptr)
            std::allocator<Record>().deallocate(m_Data, m_Capacity);
        m_Data = nullptr;
        m_Capacity = 0;
        m_Used = 0;
    }

    Record* m_Data = nullptr;
    size_t m_Capacity = 0;
    size_t m_Used = 0;
};
