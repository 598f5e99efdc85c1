// TDSTable: one table file of the database, a header, typed column descriptors and fixed-length records.
//
// On-disk layout, version "d" (all numbers little-endian):
//   offset 0   8 bytes  magic "DSTABLE" + NUL
//   offset 8   2 bytes  version "d" + NUL
//   offset 10  int32    F, the number of columns
//   offset 14  int32    N, the number of records (rewritten in place on append, delete and zap)
//   offset 18  F descriptors of 36 bytes: int16 type, int16 reserved (0), int32 byte size,
//              int32 offset as the writer held it (ignored on read: offsets are the running sums of the
//              sizes), 24 bytes of ASCII name, NUL-padded (no terminator when 24 long)
//   data start = 18 + 36 * F: N records of L bytes, L = sum of the sizes, columns side by side
// The file ends at data start + N * L: Delete and Zap shorten it.
// Versions "a", "b" and "c" are rewritten as "d" by Open (see dstable_upgrade.cpp).
//
// Nothing read from a file is trusted: F and N must not be negative, F at most kMaxFields, every type one of
// the codes below, every size positive, the fixed types exactly their size (INT 4, DOUBLE 8, DATE 8, MONEY 8,
// BOOL 1), TEXT a multiple of 4, L (summed in 64 bits) at most kMaxRecordLength, the file must end exactly
// behind the N-th record, and a table without columns holds no records. A file that breaks any of this does
// not open and is left as it is. The lengths accepted besides are those a cut-short add or delete leaves: one
// whole record more, counted when it holds a record of its own and cut off when it is all zero or a copy of a
// counted one; and part of one record more ending on a page boundary (a write a kill cut short), cut off.
// Only a plain file is opened: a symbolic link, a folder or a device is refused, and a new file is created
// exclusively, never through a link.
//
// Invariants while open: the current record (Current()) is the record as last read or as changed by the
// setters since; N in memory equals N in the header; the current index is 0 on an empty table. Every
// record access goes to data start + index * L (a read-ahead block serves sequential scans; writes update
// it). A record read from the block is not copied: Current() points into the block until a setter copies
// it into the record buffer. A closed object holds no buffers and no open file. Locate keeps the key
// column it searched in a process-wide key index (dstable_keyindex.h) that the engine's writes keep up to
// date and that any other change of the file invalidates; a hit is always checked against the record read
// from the file. A scan of every record in order can fill that index on the way (CollectKeys).
//
// Inside a transaction (dstable_transaction.h) the writes below touch no file: they go into the
// transaction's image of the file, every read sees them, and the commit puts them on the disk whole or
// not at all, also across a power cut. That is how every change of the database is written. Outside
// one (the repairs and first rows of a load) they go straight to the file, in an order that a kill
// cannot break:
// Write order outside a transaction, so that a kill leaves a readable file:
//   - Append writes nothing; its first Update writes the filled record behind the others, then the new N
//     (Close, a move or a delete first writes it zeroed and counts it when no Update came). A crash
//     before the caller's Update leaves nothing; one in between an uncounted record (see above).
//   - Delete writes N - 1 first, then copies the last record into the hole, then shortens the file.
//     A crash after the count leaves one uncounted record behind the others that is no copy of a
//     counted one: the open counts it again, the table is as before the delete. A crash after the
//     copy leaves that record also in the hole: the open cuts the tail copy, the table is as after.
//     Deleting the last record writes N - 1 and shortens the file, with the same two states.
//   - Update rewrites L bytes in place; Zap writes N = 0 and shortens the file.
//   - AddField, DeleteField and the upgrades write the whole new form into a temporary file beside the
//     table file ("<name>.rewrite-XXXXXX", created 0600, then given the table file's mode), flush it to disk,
//     and rename it over the table file last. Until the rename the table file is untouched; a failure removes
//     the temporary file and leaves the table file byte-identical; a crash before the rename leaves at
//     most a stray temporary file beside an intact table. Before an upgrade, or a column change of a
//     table that holds records, replaces the file, its original is kept beside it as
//     "<name>.before-upgrade" or "<name>.before-columns", once per file until the list of kept
//     originals is taken (TakeKeptOriginals); when it cannot be kept, the file is not rewritten.
//
// Results are bool, -1 or empty values; nothing throws and nothing is logged. A failed seek, read or write
// closes the table. New files are created 0600, new folders 0700. The object owns its file and buffers and
// cannot be copied. One object is used by one thread at a time, except for ReadRecords, which several
// threads may run at once on disjoint ranges of one open table; objects of different files may be used
// on different threads at once (the process-wide parts, the key index and the list of kept originals,
// are guarded, and the writes of a load wait for their turn, dstable_writeturn.h). The engine assumes it
// is the only writer of its file.
#pragma once

#include "dbengine/dstable/dstable_keyindex.h"
#include "dbengine/dstable/dstable_pageblock.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/file.h>
#include <wx/string.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class TDSRecord;
namespace dstable
{
class TFileImage;
}

// Test seam: the `count`-th block read of ReadRecords from now on (counted over all threads) fails as a
// failed read does; 0 switches the fault off. With `fileName` (a bare name such as "operation.table")
// only the reads of that file count. Set it while no table reads.
void SetRecordReadFailureForTesting(int count, const wxString& fileName = wxString());

// Column type codes.
enum
{
    FT_TEXT = 0,   // 4 * W bytes of UTF-8, NUL-padded
    FT_INT = 1,    // int32
    FT_DOUBLE = 2, // IEEE 754 double
    FT_DATE = 3,   // int64 seconds since 1970 UTC, low 32 bits significant; -1 is no date
    FT_MONEY = 4,  // int64 hundredths
    FT_BYTES = 5,  // raw bytes of the declared size
    FT_BOOL = 6    // one byte, 0 false, other true
};

class TDSTable
{
public:
    static const int kHeaderLength = 18;
    static const int kDescriptorLength = 36;
    static const int kFieldNameLength = 24;
    static const int kMaxFields = 32767;         // column indexes are int16
    static const int kMaxRecordLength = 1 << 20; // sane cap on L
    static const int kDefaultFieldSize = 64;     // AddField without a size
    // The longest file Open takes: the most columns, the longest record and the most records the counts
    // hold (about 2 PiB).
    static constexpr int64_t kMaxFileLength =
        kHeaderLength + int64_t(kDescriptorLength) * kMaxFields + int64_t(INT32_MAX) * kMaxRecordLength;
    static const int64_t kLastDateSeconds = 2147483646; // 2038-01-19 03:14:06 UTC, the last date kept

    // Closed, no file name, counts 0.
    TDSTable();
    // Closes the table and releases everything it holds.
    ~TDSTable();
    TDSTable(const TDSTable&) = delete;
    TDSTable& operator=(const TDSTable&) = delete;

    // --- Lifecycle and file ---

    // Stores the full path; false while open.
    bool SetFileName(const wxString& name);
    const wxString& GetFileName() const { return m_FileName; }
    // True when open; else true only if the named file exists and starts with the magic.
    bool IsTableFile();
    // True when open (name left unchanged); else SetFileName(name) and the check above.
    bool IsTableFile(const wxString& name);
    // Writes a new empty version "d" file (18 bytes, mode 0600), replacing any file of that name and
    // creating missing folders (mode 0700). False without a name, while open, or when writing fails.
    // The table stays closed.
    bool Create();
    bool Create(const wxString& name);
    // Opens the file for reading and writing, upgrading versions "a", "b" and "c" to "d" first; loads
    // record 0. False (table closed) when already open, without a name, or for a missing, damaged or
    // foreign file.
    bool Open();
    // SetFileName(name) (result ignored), then Open().
    bool Open(const wxString& name);
    // Releases the buffers and the file; always true, harmless when closed.
    bool Close();
    // Deletes the file; false without a name, while open, or when the system refuses.
    bool RemoveFile();
    bool IsOpened() const { return m_Opened; }
    // The engine's version text "3.2.0".
    static wxString GetVersion();
    // The full paths of the originals kept beside their tables since the last call (oldest first); the
    // list is emptied.
    static wxArrayString TakeKeptOriginals();

    // --- Navigation: each loads the record it arrives at into the record buffer ---

    // False when closed; an empty table gives true with index 0 and nothing read.
    bool First();
    // False when closed, empty or at the last record (the table stays open).
    bool Next();
    // False when closed or at record 0.
    bool Prev();
    // False when closed or empty.
    bool Last();
    // False when closed or index outside 0 .. N-1.
    bool Go(int index);
    // From the current record (as held in the buffer) forward, the first record whose column's first four
    // bytes, read as int32, equal value; it becomes current. False when closed, bad column, empty table,
    // or no match; after no match the last record is current. The column's type is not checked (a column
    // shorter than 4 bytes compares its own bytes, zero-extended).
    bool Locate(int column, int32_t value);
    // Index of the current record (0 on an empty table); -1 when closed.
    int GetRecordIndex() const { return m_Opened ? m_Current : -1; }
    // Collects the keys of the column (as Locate compares them) while the records are read in order from
    // the first; when every record has been read by Close, without a write in between, the keys go into
    // the key index, so that the first Locate of the file needs no scan. False when closed or the column
    // is bad.
    bool CollectKeys(int column);
    // Reads the records first .. first + count - 1 from the file in blocks and calls
    // visit(index, const TDSRecord&) for each in order; false when a record is outside the table, a read
    // fails or visit returns false. The current record and the file position stay as they were and
    // nothing is closed on failure (the caller closes). Several threads may run it at once on disjoint
    // ranges while no other member is called.
    template <class Visit> bool ReadRecords(int first, int count, Visit visit) const;
    // The keys of the column collected by CollectKeys, one per record in file order, as read through
    // ReadRecords (TDSRecord::GetKey): kept at Close as if every record had been read by First and Next.
    // Ignored when not collecting (or a write came since) or the count is not the table's.
    void SetCollectedKeys(std::vector<int32_t> keys);

    // --- Records ---

    // Adds a zeroed record at the end and makes it current; it reaches the file and the header's N with
    // the next Update, or zeroed with a Close, move or delete that comes first (write order above).
    // False when closed or the table has no columns.
    bool Append();
    // Writes the record buffer over the current record; false when closed or empty.
    bool Update();
    // Removes the current record by moving the last one into its place and cuts the file to the N - 1
    // records left (write order above); false when closed or empty. Deleting the last record makes the
    // previous one current.
    bool Delete();
    // Removes all records: N = 0 in the header, the file cut to the data start. False when closed.
    bool Zap();

    // --- Columns and counts ---

    // Index of the column named exactly name (case-sensitive); -1 when absent or closed.
    int FindField(const wxString& name) const;
    bool HasField(const wxString& name) const { return FindField(name) != -1; }
    // Adds a column at the end by rewriting the file; the table is open again on record 0 afterwards.
    // size is the width in characters for FT_TEXT and the byte size for FT_BYTES; the other types have
    // fixed sizes and ignore it. False (file unchanged) when closed, the name exists or is longer than
    // 24 bytes, the type is unknown, the size is not positive or the record would grow past
    // kMaxRecordLength; a failed rewrite leaves the file unchanged and the table closed.
    bool AddField(const wxString& name, int type, int size);
    bool AddField(const wxString& name, int type) { return AddField(name, type, kDefaultFieldSize); }
    // Drops a column by rewriting the file; the other values are kept and the table is open again on
    // record 0. False when closed or the index is bad; a failed rewrite leaves the file unchanged and the
    // table closed.
    bool DeleteField(short index);
    // DeleteField(FindField(name)); false for an absent name.
    bool DeleteField(const wxString& name);
    // F; -1 when closed.
    int GetFieldCount() const;
    // Column name; empty when closed or the index is bad.
    wxString GetFieldName(short index) const;
    // Type code; -1 when closed or the index is bad.
    int GetFieldType(short index) const;
    // W for FT_TEXT (byte size / 4), the byte size otherwise; -1 when closed or the index is bad.
    int GetFieldSize(short index) const;
    // N; -1 when closed.
    int GetRecordCount() const;

    // --- Field access on the record buffer (nothing reaches the file until Update) ---
    // Getters give 0 / 0.0 / false / the invalid date / empty text, and setters false with the buffer
    // unchanged, when the table is closed, the index is bad or the column is of another type.

    int32_t GetInt(short index) const;
    bool SetInt(short index, int32_t value);
    double GetDouble(short index) const;
    bool SetDouble(short index, double value);
    // Hundredths of the currency unit.
    int64_t GetMoney(short index) const;
    bool SetMoney(short index, int64_t value);
    // Stored as 0 or 1; any byte other than 0 reads true.
    bool GetBool(short index) const;
    bool SetBool(short index, bool value);
    // The invalid date when the column holds no date (low 32 bits 0xFFFFFFFF).
    wxDateTime GetDate(short index) const;
    // Stores whole seconds since 1970 UTC; an invalid date, a moment before 1970-01-01 00:00:00 UTC or
    // after 2038-01-19 03:14:06 UTC is stored as -1 (no date).
    bool SetDate(short index, const wxDateTime& value);
    // Whether SetDate keeps `value` as a date: a valid moment from 1970-01-01 00:00:00 UTC to
    // 2038-01-19 03:14:06 UTC (the last whole second counted; its milliseconds are dropped).
    static bool CanHoldDate(const wxDateTime& value);
    // FT_TEXT only. The UTF-8 form is cut at the last whole character that fits the column; a text that
    // cannot be encoded is stored empty.
    bool SetString(short index, const wxString& value);
    // Any type: zeroes the first capacity bytes of dest, then copies min(column size, capacity) bytes.
    // Never writes more than capacity bytes.
    bool GetBytes(short index, void* dest, size_t capacity) const;
    // Any type: zeroes the column, then copies min(column size, length) bytes of source.
    bool SetBytes(short index, const void* source, size_t length);
    // The column as text: TEXT and BYTES decoded as UTF-8 up to the first NUL (empty when the bytes are
    // not valid UTF-8), INT "%i", DOUBLE "%e", DATE "%x" in local time (empty for no date), MONEY "%.2f"
    // of the hundredths / 100, BOOL "true"/"false", unknown types empty.
    wxString GetAsString(short index) const;
    // TEXT and BYTES: the column's UTF-8 bytes before the first NUL, without decoding them. They point
    // into the current record and stay valid until the next move, write or Close. False (nothing set) for
    // bytes that are not valid UTF-8 (GetAsString gives the empty text then), a closed table, a bad index
    // or another type.
    bool GetTextBytes(short index, const char** bytes, size_t* length) const;

    // --- Upgrades, run by Open on the file it opened and positioned behind the version letter ---
    // Each rewrites the file in the next version through a temporary file and closes the file either way;
    // false (file byte-identical) for a damaged file or a failed write. False when Open did not hand
    // over a file.
    bool UpgradeAtoC();
    bool UpgradeBtoC();
    bool UpgradeCtoD();

private:
    friend class TDSRecord;

    struct TField
    {
        int16_t type = 0;
        int16_t reserved = 0;
        int32_t size = 0;   // bytes
        int32_t offset = 0; // running offset within the record
        char name[kFieldNameLength] = {};
    };

    bool OpenPlainFile();
    bool OpenCurrent(const unsigned char* header);
    bool RecoverTail(int64_t dataStart, int32_t recordLength, int32_t recordCount, int64_t fileLength,
                     int32_t* recovered);
    bool TruncateToCount();
    bool UpgradeFrom(char version);
    bool Fail();
    bool ReadAt(wxFileOffset pos, void* data, size_t count);
    // The file's bytes as the engine sees them: through the open transaction's image of the file.
    bool GetBytesAt(wxFileOffset pos, void* data, size_t count) const;
    bool PutBytes(wxFileOffset pos, const void* data, size_t count);
    bool CutTo(wxFileOffset length);
    // The open transaction's image of this file; null outside a transaction or before its first write.
    dstable::TFileImage* Image() const;
    bool WriteAt(wxFileOffset pos, const void* data, size_t count);
    bool WriteCount(int32_t count);
    // Writes the in-memory N into the header when an Append has not been counted there yet.
    bool FlushCount();
    bool WriteAppended(const unsigned char* data);
    wxFileOffset RecordPos(int index) const;
    bool LoadRecord(int index);
    void DropReadAhead();
    bool ScanColumn(int column, int32_t value, int from, int* found);
    bool ReadKeys(const TField& field, std::vector<int32_t>* keys);
    bool ReadBlock(int first, int count, dstable::TPageBlock* block) const;
    size_t RecordsPerBlock() const;
    TDSRecord Row() const;
    const std::vector<int32_t>* IndexedKeys(const TField& field, bool* fresh);
    dstable::TKeyIndex* OwnIndex() const;
    void ForgetIndex();
    const TField* AnyField(short index) const;
    // The current record: in the read-ahead block or in the record buffer.
    const unsigned char* Current() const { return m_View; }
    // The record buffer holding the current record, for a change.
    unsigned char* Writable();
    void Collect(int index);
    void StopCollecting();
    void KeepCollectedKeys();
    const TField* Field(short index, int type) const;
    bool RewriteColumns(const std::vector<TField>& fields, int dropIndex);
    static void EncodeField(const TField& field, unsigned char* out);

    bool m_Opened = false;
    wxString m_FileName;
    wxFile m_File;
    int32_t m_FieldCount = 0;
    int32_t m_RecordCount = 0;
    bool m_CountPending = false;  // the header's N lags one behind: the appended record awaits Update
    bool m_AppendPending = false; // the appended record is in the buffer only, not yet in the file
    int32_t m_Current = 0;
    int32_t m_HeaderLength = kHeaderLength;
    int32_t m_DataStart = kHeaderLength;
    std::vector<TField> m_Fields;
    std::vector<unsigned char> m_Record;
    int32_t m_RecordLength = 0;

    // Identity of the open file, for the key index.
    uint64_t m_Device = 0;
    uint64_t m_Inode = 0;
    dstable::TFileStamp m_OpenedStamp; // the file's as OpenPlainFile found it
    // Read-ahead block for sequential scans: file bytes [m_AheadPos, m_AheadPos + m_Ahead.size()).
    std::vector<unsigned char> m_Ahead;
    wxFileOffset m_AheadPos = 0;
    const unsigned char* m_View = nullptr; // the current record
    // The current record is record 0 as Open read it: nothing was read, edited or written since.
    bool m_FirstAsOpened = false;
    // Keys collected for the key index (CollectKeys); column -1 when not collecting.
    int m_CollectColumn = -1;
    std::vector<int32_t> m_Collected;
    dstable::TFileStamp m_CollectStamp;
};

// One record of an open table as read by ReadRecords (or the current record): the getters of TDSTable
// over its bytes, with the same results. Valid while the block it lies in is.
class TDSRecord
{
public:
    TDSRecord(const TDSTable& table, const unsigned char* data) : m_Table(&table), m_Data(data) {}

    int32_t GetInt(short index) const;
    double GetDouble(short index) const;
    int64_t GetMoney(short index) const;
    bool GetBool(short index) const;
    wxDateTime GetDate(short index) const;
    bool GetBytes(short index, void* dest, size_t capacity) const;
    wxString GetAsString(short index) const;
    bool GetTextBytes(short index, const char** bytes, size_t* length) const;
    // The column's key as Locate compares it; 0 for a bad index.
    int32_t GetKey(short index) const;

private:
    const TDSTable* m_Table;
    const unsigned char* m_Data;
};

template <class Visit> bool TDSTable::ReadRecords(int first, int count, Visit visit) const
{
    if (!m_Opened || first < 0 || count < 0 || count > m_RecordCount - first)
        return false;
    const int perBlock = int(RecordsPerBlock());
    dstable::TPageBlock block;
    for (int at = first; at < first + count; at += perBlock)
    {
        const int records = std::min(perBlock, first + count - at);
        if (!ReadBlock(at, records, &block))
            return false;
        for (int k = 0; k < records; ++k)
            if (!visit(at + k, TDSRecord(*this, block.data() + size_t(k) * size_t(m_RecordLength))))
                return false;
    }
    return true;
}
