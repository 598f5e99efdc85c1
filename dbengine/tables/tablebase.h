// The pattern shared by the seven tables of the database.
//
// A table keeps every record of its file in memory and writes each change through to the file at once,
// one record at a time, through a TDSTable that it owns and opens only for the length of one operation.
//
// Ownership: the table owns its records. The records of a load share one block, later ones are allocated
// on their own (recordblock.h); each stays at one address from its load or creation until it is deleted
// or the table is loaded again; callers hold record pointers, never own them.
//
// Invariants between calls:
//   - the file is closed;
//   - the file and the array hold the same records. The file's order is not the array's (a deletion
//     moves the file's last record into the hole), so every change finds its record by UID;
//   - the array is sorted by UID in the table's order (signed, or unsigned for the users).
//
// Failures (nothing throws, nothing is shown):
//   - Load creates a file only where there is none. A file that exists but does not open (wrong magic,
//     a header or a length the engine refuses) is left byte-identical and Load returns false; so is
//     one that holds a UID twice (it would show one record twice).
//   - A file that holds a column the table does not know (neither one it reads nor an obsolete one an
//     upgrade drops, or a name twice) while a column it reads is missing has a damaged name, not an
//     older schema: Load refuses it before any column change and it stays byte-identical. Missing
//     columns alone are added; unknown columns alone are kept as they are.
//   - Update and Delete of a UID that the file does not hold return false and write nothing.
//   - A record appended whose following write fails is removed from the file again, so no zeroed
//     record is left behind; the array is not touched.
//   - Any failed step of Update, Delete or New closes the file and leaves the array as it was; a failed
//     Load leaves the array empty.
//   - Inside a transaction of several changes (dstable_transaction.h), what a change does to the array
//     (a record added, a stored unsaved record, a record deleted) is taken back when the transaction
//     is dropped, the last first; a deleted record lives on until then and comes back at its address.
//     Field values are the caller's to put back.
//   - A record inserted with InsertUnsaved is in the array only; its first Update appends it to the file
//     whole (the engine counts it after the record is written), so a crash in between leaves no
//     half-written record. Deleting it before then touches no file.
#pragma once

#include "dbengine/dstable/dstable.h"
#include "dbengine/dstable/dstable_parallel.h"
#include "dbengine/dstable/dstable_transaction.h"
#include "dbengine/tables/recordblock.h"

#include <wx/string.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

// Test seam: the next `count` record writes that follow an Append fail as a failed write of the engine
// does (the table is closed). 0 switches the fault off.
void SetAppendWriteFailuresForTesting(int count);

// UID orders: accounts and bills hold negative group UIDs; the users' power-of-two UIDs reach 0x80000000
// and are ordered as unsigned numbers.
struct SignedUidOrder
{
    static bool Less(int32_t a, int32_t b) { return a < b; }
};
struct UnsignedUidOrder
{
    static bool Less(int32_t a, int32_t b) { return static_cast<uint32_t>(a) < static_cast<uint32_t>(b); }
};

// The file side of a table: the engine, the path and the steps every table's operations are built of.
class CTableFile
{
public:
    // Path = GetDatabaseDir() + fileName; no file is touched.
    explicit CTableFile(const wxString& fileName);
    virtual ~CTableFile();
    CTableFile(const CTableFile&) = delete;
    CTableFile& operator=(const CTableFile&) = delete;

    const wxString& GetPath() const { return m_Path; }
    // The folder of the file, with its separator.
    wxString GetFolder() const;

protected:
    // Load: creates the file when it is absent, then opens it. An existing file that is not a table, or
    // that the engine refuses, is left as it is: false.
    bool OpenForLoad();
    // Adds the column when it is missing; `added` (optional) tells whether it was. False when the add fails.
    bool EnsureField(const wxString& name, int type, int size = 0, bool* added = nullptr);
    // Drops an obsolete column whose contents no longer matter. The table is open again afterwards, also
    // when the drop failed (the file then keeps the column); false only when it cannot be reopened.
    bool DropObsoleteField(const wxString& name);
    // Column index by name; -1 when absent. The name is noted while the needed columns are collected.
    short FieldIndex(const wxString& name) const
    {
        if (m_Collected != nullptr)
            m_Collected->push_back(name);
        return static_cast<short>(m_Table.FindField(name));
    }
    // On the open table: false when it holds a column that is neither needed nor obsolete, or a name
    // twice, while a needed one is missing (see the failures above).
    bool ColumnsFit(const std::vector<wxString>& needed, const std::vector<wxString>& obsolete) const;
    // Runs fn() on every record of the open table from the first; false when a move or fn() fails.
    template <class Fn> bool ForEachRecord(Fn fn);
    // Runs set() on every record of the open table and writes each back; false when a step fails.
    template <class Fn> bool RewriteEach(Fn set)
    {
        return ForEachRecord([&] { return set() && m_Table.Update(); });
    }

    // On the open table: 1 when a record holds uid in the UID column (it becomes current), 0 when none
    // does, -1 when the table could not be read (it is closed then).
    int LocateUid(int32_t uid);
    // On the open table: appends a record, lets write() fill the buffer and writes it. When any step
    // after the append fails, the appended record is removed again and the table is left closed.
    template <class Fn> bool AppendRecord(Fn write);

    // Whole operations on the closed table (each opens and closes the file, and is one transaction of
    // the engine, or a step of the one open on the thread: true only once it is on the disk, or
    // recorded in the open transaction):
    // writes the record with that UID; false, nothing written, when the file does not hold it.
    template <class Fn> bool RewriteByUid(int32_t uid, Fn write);
    // removes the record with that UID; false when the file does not hold it.
    bool RemoveByUid(int32_t uid);
    // appends a new record (see AppendRecord).
    template <class Fn> bool AppendNew(Fn write);

    // Closes the table; false, for use as `return Abort();`.
    bool Abort();

    TDSTable m_Table;
    short m_ColUid = -1;                                  // set by each table's column lookup
    mutable std::vector<wxString>* m_Collected = nullptr; // FieldIndex notes its names here when set

private:
    bool WriteAfterAppend(bool written);
    void RollBackAppend(int countBefore);

    wxString m_Path;
};

// The record side: the owned, UID-sorted array and the operations of the pattern over it.
// Derived supplies UpgradeColumns() -> bool, LookupColumns() (the columns it reads, each by FieldIndex),
// ReadRecord(Record&) (engine buffer into a record) and WriteRecord(Record&) -> bool (record into the
// buffer), and may supply ObsoleteColumns() (the older columns its upgrade carries or drops),
// PrepareRows() -> bool, OnRecordRemoved(Record*), OnRecordsCleared() and OnRecordsLoaded() (after a
// successful read of the file).
// A table whose records are read in parallel slices sets kSlicedLoad and supplies, instead of
// ReadRecord(Record&), a TLoadSlice (what one slice gathers besides the records),
// ReadRecord(const TDSRecord&, size_t index, Record&, TLoadSlice&), which must touch nothing but its
// record, its slice and what Derived keeps for that file index (made ready by OnRecordsCleared()), and
// MergeSlices(std::vector<TLoadSlice>&), which takes the slices in file order.
template <class Derived, class Record, class Order = SignedUidOrder> class CTableBase : public CTableFile
{
public:
    // Brings the file up to date and reads it: creates an absent file, opens it, checks its columns
    // (HasDamagedColumns), Derived's UpgradeColumns() (columns to the current schema), LookupColumns(),
    // PrepareRows() (rows every file must hold), then reads every record into a fresh array. False when
    // any step fails; a file that exists but does not open, or whose columns are damaged, is left as it was.
    bool Load();
    // True when the file opens but its columns are damaged (see the failures above); the file is
    // opened and closed, and no column is changed.
    bool HasDamagedColumns();
    int GetCount() const { return static_cast<int>(m_Items.size()); }
    // The record at that position of the array; null when index is not below the count.
    Record* GetItem(unsigned int index) const
    {
        return index < m_Items.size() ? m_Items[index].get() : nullptr;
    }
    // The record with that UID (binary search); null when there is none.
    Record* Find(int32_t uid) const;
    // Writes the record (one of this table's) to the file. False, nothing written, when the file does not
    // hold its UID or a write fails.
    bool Update(Record* record);
    // Removes the record at that position from the file and the array, destroying it. False when the
    // index is out of range or the file does not hold its UID; the array is then unchanged.
    bool Delete(unsigned int index);
    // Delete(index) of the first record with that UID; false when there is none. Note that an int
    // argument selects this form, an unsigned one the index form.
    bool Delete(int32_t uid);
    // Delete(UID) with the record's UID.
    bool Delete(Record* record) { return record != nullptr && Delete(record->UID); }

protected:
    using CTableFile::CTableFile;

    // Hooks with nothing to do; tables that keep pointers into the array replace them (and make this
    // class a friend).
    void OnRecordRemoved(Record*) {}
    void OnRecordRestored(Record*) {}
    void OnRecordsCleared() {}
    void OnRecordsLoaded() {}
    bool PrepareRows() { return true; }
    static std::vector<wxString> ObsoleteColumns() { return {}; }

    // Load's last step on the open table: reads every record into a fresh array (the UIDs go into the
    // engine's key index on the way), closes, sorts unless the file was in UID order already.
    bool ReadAll();
    // Writes a new record to the file and adds it to the array at its place; null (record discarded) when
    // a file step fails.
    Record* Insert(TRecordPtr<Record> record);
    // Adds a new record to the array only; its first Update writes it to the file (see above).
    Record* InsertUnsaved(TRecordPtr<Record> record);
    // Largest and smallest UID in the table's order; `fallback` when the array is empty.
    int32_t LargestUid(int32_t fallback) const { return m_Items.empty() ? fallback : m_Items.back()->UID; }
    int32_t SmallestUid(int32_t fallback) const { return m_Items.empty() ? fallback : m_Items.front()->UID; }
    // The translated default name `base`, followed by a blank and 1, 2, 3 ... while another record has
    // exactly that NAME.
    wxString UniqueName(const wxString& base) const;
    int IndexOf(int32_t uid) const;
    // On the sorted array: whether two records share a UID (a damaged file; the load refuses it).
    bool HasUidTwice() const
    {
        return std::adjacent_find(m_Items.begin(), m_Items.end(),
                                  [](const auto& a, const auto& b)
                                  { return a->UID == b->UID; }) != m_Items.end();
    }

    // Records per slice of a sliced load at least (a slice is one thread's part of the file).
    static const int kMinSliceRecords = 4096;
    static constexpr bool kSlicedLoad = false;

    TRecordBlock<Record> m_Block; // before the array: it outlives the records made in it
    TRecordArray<Record> m_Items;

private:
    bool ReadInOrder(size_t count);
    bool ReadSliced(size_t count);

    void AddToArray(TRecordPtr<Record> record)
    {
        m_Items.insert(std::upper_bound(m_Items.begin(), m_Items.end(), record, UidLess), std::move(record));
    }
    // Inside a transaction: the record added now leaves the array again when it is dropped.
    void UndoAddWhenDropped(int32_t uid);

    std::set<int32_t> m_Unsaved; // UIDs of InsertUnsaved records not yet in the file
    Derived& Self() { return static_cast<Derived&>(*this); }
    // On the open table: ColumnsFit with the columns LookupColumns() reads.
    bool ColumnsFitOpenTable();
    static bool UidLess(const TRecordPtr<Record>& a, const TRecordPtr<Record>& b)
    {
        return Order::Less(a->UID, b->UID);
    }
};

// ---- CTableFile templates ----

template <class Fn> bool CTableFile::ForEachRecord(Fn fn)
{
    const int count = m_Table.GetRecordCount();
    if (count < 0 || !m_Table.First())
        return false;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0 && !m_Table.Next())
            return false;
        if (!fn())
            return false;
    }
    return true;
}

template <class Fn> bool CTableFile::AppendRecord(Fn write)
{
    const int countBefore = m_Table.GetRecordCount();
    if (countBefore < 0 || !m_Table.Append())
    {
        RollBackAppend(countBefore);
        return false;
    }
    if (!WriteAfterAppend(write() && m_Table.Update()))
    {
        RollBackAppend(countBefore);
        return false;
    }
    return true;
}

template <class Fn> bool CTableFile::RewriteByUid(int32_t uid, Fn write)
{
    TDSTransaction change(GetFolder());
    if (!m_Table.Open(m_Path))
        return false;
    const bool ok = LocateUid(uid) == 1 && write() && m_Table.Update();
    m_Table.Close();
    return ok && change.Commit();
}

template <class Fn> bool CTableFile::AppendNew(Fn write)
{
    TDSTransaction change(GetFolder());
    if (!m_Table.Open(m_Path))
        return false;
    const bool ok = AppendRecord(write);
    m_Table.Close();
    return ok && change.Commit();
}

// ---- CTableBase templates ----

template <class Derived, class Record, class Order> bool CTableBase<Derived, Record, Order>::Load()
{
    if (!OpenForLoad())
        return false;
    if (!ColumnsFitOpenTable() || !Self().UpgradeColumns())
        return Abort();
    Self().LookupColumns();
    if (!Self().PrepareRows())
        return Abort();
    return ReadAll();
}

template <class Derived, class Record, class Order>
bool CTableBase<Derived, Record, Order>::HasDamagedColumns()
{
    if (!m_Table.Open(GetPath()))
        return false;
    const bool damaged = !ColumnsFitOpenTable();
    m_Table.Close();
    return damaged;
}

template <class Derived, class Record, class Order>
bool CTableBase<Derived, Record, Order>::ColumnsFitOpenTable()
{
    std::vector<wxString> needed;
    m_Collected = &needed;
    Self().LookupColumns();
    m_Collected = nullptr;
    return ColumnsFit(needed, Derived::ObsoleteColumns());
}

template <class Derived, class Record, class Order>
Record* CTableBase<Derived, Record, Order>::Find(int32_t uid) const
{
    int lo = 0;
    int hi = GetCount() - 1;
    while (lo <= hi)
    {
        const int mid = lo + (hi - lo) / 2;
        const int32_t at = m_Items[mid]->UID;
        if (at == uid)
            return m_Items[mid].get();
        if (Order::Less(at, uid))
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

template <class Derived, class Record, class Order>
bool CTableBase<Derived, Record, Order>::Update(Record* record)
{
    if (record == nullptr)
        return false;
    auto write = [&] { return Self().WriteRecord(*record); };
    if (m_Unsaved.count(record->UID) == 0)
        return RewriteByUid(record->UID, write);
    if (!AppendNew(write))
        return false;
    const int32_t uid = record->UID;
    m_Unsaved.erase(uid);
    TDSTransaction::OnDropped([this, uid] { m_Unsaved.insert(uid); });
    return true;
}

template <class Derived, class Record, class Order>
bool CTableBase<Derived, Record, Order>::Delete(unsigned int index)
{
    if (index >= m_Items.size())
        return false;
    const int32_t uid = m_Items[index]->UID;
    const bool unsaved = m_Unsaved.erase(uid) != 0;
    if (!unsaved && !RemoveByUid(uid))
        return false;
    Self().OnRecordRemoved(m_Items[index].get());
    if (!TDSTransaction::IsOpen())
    {
        m_Items.erase(m_Items.begin() + index);
        return true;
    }
    auto kept = std::make_shared<TRecordPtr<Record>>(std::move(m_Items[index]));
    m_Items.erase(m_Items.begin() + index);
    TDSTransaction::OnDropped(
        [this, kept, unsaved]
        {
            if (unsaved)
                m_Unsaved.insert((*kept)->UID);
            Record* back = kept->get();
            AddToArray(std::move(*kept));
            Self().OnRecordRestored(back);
        });
    return true;
}

template <class Derived, class Record, class Order>
bool CTableBase<Derived, Record, Order>::Delete(int32_t uid)
{
    const int index = IndexOf(uid);
    return index >= 0 && Delete(static_cast<unsigned int>(index));
}

template <class Derived, class Record, class Order>
int CTableBase<Derived, Record, Order>::IndexOf(int32_t uid) const
{
    for (size_t i = 0; i < m_Items.size(); ++i)
    {
        if (m_Items[i]->UID == uid)
            return static_cast<int>(i);
    }
    return -1;
}

template <class Derived, class Record, class Order> bool CTableBase<Derived, Record, Order>::ReadAll()
{
    Self().OnRecordsCleared();
    m_Items.clear();
    m_Unsaved.clear();
    const size_t count = static_cast<size_t>(std::max(0, m_Table.GetRecordCount()));
    m_Block.Reset(count);
    m_Table.CollectKeys(m_ColUid);
    bool ok;
    if constexpr (Derived::kSlicedLoad)
        ok = ReadSliced(count);
    else
        ok = ReadInOrder(count);
    m_Table.Close();
    if (!ok)
    {
        m_Items.clear();
        return false;
    }
    if (!std::is_sorted(m_Items.begin(), m_Items.end(), UidLess))
        std::stable_sort(m_Items.begin(), m_Items.end(), UidLess);
    if (HasUidTwice())
    {
        m_Items.clear();
        return false;
    }
    Self().OnRecordsLoaded();
    return true;
}

template <class Derived, class Record, class Order>
bool CTableBase<Derived, Record, Order>::ReadInOrder(size_t count)
{
    m_Items.reserve(count);
    return ForEachRecord(
        [&]
        {
            TRecordPtr<Record> record = m_Block.Make();
            Self().ReadRecord(*record);
            m_Items.push_back(std::move(record));
            return true;
        });
}

// The records in slices of the file, one thread each; every record is made at its own place of the
// block and the array, so the result is that of a read in order. The UID keys go to the engine's key
// index as a read in order would give them.
template <class Derived, class Record, class Order>
bool CTableBase<Derived, Record, Order>::ReadSliced(size_t count)
{
    using Slice = typename Derived::TLoadSlice;
    const int slices = dstable::SliceCount(int(count), Derived::kMinSliceRecords);
    std::vector<Slice> parts(static_cast<size_t>(slices));
    std::vector<int32_t> keys = dstable::MakeLoadArray<int32_t>(count);
    m_Items = dstable::MakeLoadArray<TRecordPtr<Record>>(count);
    std::atomic<bool> ok{true};
    dstable::RunTasks(slices,
                      [&](int slice)
                      {
                          const size_t first = count * size_t(slice) / size_t(slices);
                          const size_t last = count * size_t(slice + 1) / size_t(slices);
                          Slice& part = parts[size_t(slice)];
                          const bool read =
                              m_Table.ReadRecords(int(first), int(last - first),
                                                  [&](int index, const TDSRecord& in)
                                                  {
                                                      TRecordPtr<Record> record =
                                                          m_Block.MakeAt(size_t(index));
                                                      Self().ReadRecord(in, size_t(index), *record, part);
                                                      keys[size_t(index)] = in.GetKey(m_ColUid);
                                                      m_Items[size_t(index)] = std::move(record);
                                                      return ok.load(std::memory_order_relaxed);
                                                  });
                          if (!read)
                              ok = false;
                      });
    m_Block.Fill(count);
    if (!ok)
        return false;
    m_Table.SetCollectedKeys(std::move(keys));
    Self().MergeSlices(parts);
    return true;
}

template <class Derived, class Record, class Order>
Record* CTableBase<Derived, Record, Order>::Insert(TRecordPtr<Record> record)
{
    if (!AppendNew([&] { return Self().WriteRecord(*record); }))
        return nullptr;
    Record* added = record.get();
    AddToArray(std::move(record));
    UndoAddWhenDropped(added->UID);
    return added;
}

template <class Derived, class Record, class Order>
Record* CTableBase<Derived, Record, Order>::InsertUnsaved(TRecordPtr<Record> record)
{
    Record* added = record.get();
    m_Unsaved.insert(added->UID);
    AddToArray(std::move(record));
    UndoAddWhenDropped(added->UID);
    return added;
}

template <class Derived, class Record, class Order>
void CTableBase<Derived, Record, Order>::UndoAddWhenDropped(int32_t uid)
{
    TDSTransaction::OnDropped(
        [this, uid]
        {
            const int index = IndexOf(uid);
            if (index < 0)
                return;
            m_Unsaved.erase(uid);
            Self().OnRecordRemoved(m_Items[size_t(index)].get());
            m_Items.erase(m_Items.begin() + index);
        });
}

template <class Derived, class Record, class Order>
wxString CTableBase<Derived, Record, Order>::UniqueName(const wxString& base) const
{
    auto taken = [&](const wxString& name)
    { return std::any_of(m_Items.begin(), m_Items.end(), [&](const auto& r) { return r->NAME == name; }); };
    wxString name = base;
    for (int n = 1; taken(name); ++n)
        name = wxString::Format(L"%s %d", base, n);
    return name;
}
