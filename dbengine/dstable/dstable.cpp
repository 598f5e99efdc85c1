// TDSTable: lifecycle, layout checks, navigation and record changes. Field access is in
// dstable_fields.cpp, column changes in dstable_columns.cpp, version upgrades in dstable_upgrade.cpp.
#include "dbengine/dstable/dstable.h"

#include "dbengine/dstable/dstable_faults.h"
#include "dbengine/dstable/dstable_filecalls.h"
#include "dbengine/dstable/dstable_format.h"
#include "dbengine/dstable/dstable_image.h"
#include "dbengine/dstable/dstable_keep.h"
#include "dbengine/dstable/dstable_keyindex.h"
#include "dbengine/dstable/dstable_stream.h"
#include "dbengine/dstable/dstable_writeturn.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dstable;

namespace
{

const size_t kReadAheadBytes = 256 * 1024;
const size_t kScanBlockBytes = 1 << 20;
const int64_t kPageBytes = 4096;

std::atomic<int> g_RecordReadFailure{0};
wxString g_RecordReadFailureFile; // empty: every file

// True when the seam makes this block read of `path` fail.
bool TakeRecordReadFailure(const wxString& path)
{
    if (g_RecordReadFailure.load() == 0)
        return false;
    if (!g_RecordReadFailureFile.empty() && wxFileName(path).GetFullName() != g_RecordReadFailureFile)
        return false;
    int left = g_RecordReadFailure.load();
    while (left > 0)
        if (g_RecordReadFailure.compare_exchange_weak(left, left - 1))
            return left == 1;
    return false;
}

} // namespace

void SetRecordReadFailureForTesting(int count, const wxString& fileName)
{
    g_RecordReadFailureFile = fileName;
    g_RecordReadFailure = std::max(0, count);
}

TDSTable::TDSTable() = default;

TDSTable::~TDSTable()
{
    Close();
}

bool TDSTable::SetFileName(const wxString& name)
{
    if (m_Opened)
        return false;
    m_FileName = name;
    return true;
}

bool TDSTable::IsTableFile()
{
    if (m_Opened)
        return true;
    if (m_FileName.empty())
        return false;
    wxLogNull noLog;
    if (!wxFileName::FileExists(m_FileName))
        return false;
    wxFile file;
    if (!file.Open(m_FileName, wxFile::read))
        return false;
    unsigned char magic[sizeof kMagic];
    return file.Read(magic, sizeof magic) == ssize_t(sizeof magic) &&
           std::memcmp(magic, kMagic, sizeof magic) == 0;
}

bool TDSTable::IsTableFile(const wxString& name)
{
    if (m_Opened)
        return true;
    SetFileName(name);
    return IsTableFile();
}

bool TDSTable::Create()
{
    if (m_Opened || m_FileName.empty() || !MayWrite())
        return false;
    wxLogNull noLog;
    const wxString folder = wxFileName(m_FileName).GetPath();
    if (!folder.empty() && !wxFileName::DirExists(folder) &&
        !wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL))
        return false;
    unsigned char header[kHeaderLength] = {};
    std::memcpy(header, kMagic, sizeof kMagic);
    header[kVersionOffset] = 'd';
    const wxCharBuffer path = m_FileName.fn_str();
    struct stat st;
    if (::lstat(path, &st) == 0)
    {
        // Only a plain file is replaced, and only as a whole; a link, a folder or a device never.
        if (!S_ISREG(st.st_mode))
            return false;
        TKeyIndex::Forget(uint64_t(st.st_dev), uint64_t(st.st_ino));
        TTableWriter out(m_FileName);
        return out.Open() && out.Write(header, sizeof header) && out.Commit();
    }
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    NoteCreated(fd);
    const bool written = WriteFully(fd, 0, header, sizeof header);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
        dstable::RemoveFile(path);
    return written && closed;
}

bool TDSTable::Create(const wxString& name)
{
    return SetFileName(name) && Create();
}

bool TDSTable::Open(const wxString& name)
{
    SetFileName(name);
    return Open();
}

bool TDSTable::Open()
{
    if (m_Opened || m_FileName.empty())
        return false;
    wxLogNull noLog;
    // An old file passes through its upgrades, each leaving the next version: a, b -> c -> d.
    for (int pass = 0; pass < 3; ++pass)
    {
        if (!OpenPlainFile())
            return Fail();
        // The whole header at once when the file holds one (a version "d" header is the longest).
        unsigned char head[kHeaderLength];
        const size_t headLength = size_t(std::min<int64_t>(m_OpenedStamp.size, kHeaderLength));
        if (headLength < size_t(kVersionOffset + 2))
            return Fail();
        if (!ReadAt(0, head, headLength))
            return false;
        if (std::memcmp(head, kMagic, sizeof kMagic) != 0 || head[kVersionOffset + 1] != 0)
            return Fail();
        bool upgraded;
        switch (head[kVersionOffset])
        {
            case 'a':
                upgraded = UpgradeAtoC();
                break;
            case 'b':
                upgraded = UpgradeBtoC();
                break;
            case 'c':
                upgraded = UpgradeCtoD();
                break;
            case 'd':
                return OpenCurrent(head);
            default:
                return Fail();
        }
        if (!upgraded)
            return Fail();
    }
    return Fail();
}

// Opens the named file for reading and writing when it is a plain file; a symbolic link (dangling or
// not), a folder or a device is refused.
bool TDSTable::OpenPlainFile()
{
    const int fd = OpenRegularFile(m_FileName, O_RDWR);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
    {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_File.Attach(fd);
    m_OpenedStamp = TFileStamp::From(st);
    if (const TFileImage* image = Image()) // the file as the open transaction has changed it
        m_OpenedStamp.size = image->Length();
    return true;
}

// Checks the version "d" header (read into `header` as far as the file holds it) and reads and checks the
// descriptors of the file m_File holds, then record 0.
bool TDSTable::OpenCurrent(const unsigned char* header)
{
    const TFileStamp stamp = m_OpenedStamp;
    const int64_t fileLength = stamp.size;
    if (fileLength < kHeaderLength)
        return Fail();
    const int32_t fieldCount = GetI32(header + kFieldCountOffset);
    const int32_t recordCount = GetI32(header + kRecordCountOffset);
    if (fieldCount < 0 || fieldCount > kMaxFields || recordCount < 0)
        return Fail();
    const int64_t dataStart = kHeaderLength + int64_t(kDescriptorLength) * fieldCount;
    if (dataStart > fileLength)
        return Fail();

    std::vector<unsigned char> raw(size_t(kDescriptorLength) * fieldCount);
    if (!ReadAt(kHeaderLength, raw.data(), raw.size()))
        return false;
    std::vector<TField> fields(fieldCount);
    int64_t recordLength = 0;
    for (int32_t i = 0; i < fieldCount; ++i)
    {
        const unsigned char* d = raw.data() + size_t(kDescriptorLength) * i;
        TField& f = fields[i];
        f.type = GetI16(d);
        f.reserved = GetI16(d + 2);
        f.size = GetI32(d + 4);
        std::memcpy(f.name, d + 12, kFieldNameLength);
        if (!IsValidFieldSize(f.type, f.size, true))
            return Fail();
        f.offset = int32_t(recordLength);
        recordLength += f.size;
        if (recordLength > kMaxRecordLength)
            return Fail();
    }
    // The counted records must end exactly where the file ends; records without columns would be a
    // count without an end. The one exception is the state an add leaves when it is cut short.
    if (recordLength == 0 && recordCount > 0)
        return Fail();
    const int64_t countedEnd = dataStart + int64_t(recordCount) * recordLength;
    int32_t recovered = recordCount;
    if (fileLength != countedEnd &&
        !RecoverTail(dataStart, int32_t(recordLength), recordCount, fileLength, &recovered))
        return Fail();

    m_FieldCount = fieldCount;
    m_RecordCount = recovered;
    m_Current = 0;
    m_HeaderLength = kHeaderLength;
    m_DataStart = int32_t(dataStart);
    m_Fields.swap(fields);
    m_RecordLength = int32_t(recordLength);
    m_Device = stamp.device;
    m_Inode = stamp.inode;
    m_Record.assign(size_t(recordLength), 0);
    m_View = m_Record.data();
    if (recovered > 0 && !LoadRecord(0))
        return false;
    m_FirstAsOpened = recovered > 0;
    m_Opened = true;
    return true;
}

// A file exactly one record longer than its count is what an add leaves when the process ends between
// writing the record and counting it, and what a delete leaves between counting and shortening. The
// extra record is counted when it was written whole and holds a record of its own (an add cut short
// after its record was written, a delete cut short before its move); it is cut off when it is all
// zero (an add cut short before) or a copy of a counted record (a delete cut short after its move). Any other
// length is refused.
bool TDSTable::RecoverTail(int64_t dataStart, int32_t recordLength, int32_t recordCount, int64_t fileLength,
                           int32_t* recovered)
{
    if (!MayWrite() || Image())
        return false; // a file changed in the open transaction is whole
    const int64_t countedEnd = dataStart + int64_t(recordCount) * recordLength;
    // A write that a kill cut short ends on a page boundary of the file: part of an uncounted record,
    // never one written whole.
    if (recordLength > 0 && fileLength > countedEnd && fileLength < countedEnd + recordLength &&
        fileLength % kPageBytes == 0)
        return PassTableWrite(m_FileName) && CutTo(countedEnd);
    if (recordLength <= 0 || fileLength != countedEnd + recordLength || recordCount == INT32_MAX)
        return false;
    std::vector<unsigned char> tail(static_cast<size_t>(recordLength)),
        other(static_cast<size_t>(recordLength));
    if (!ReadAt(countedEnd, tail.data(), tail.size()))
        return false;
    bool cut = std::all_of(tail.begin(), tail.end(), [](unsigned char b) { return b == 0; });
    TTableReader records(m_File.fd(), dataStart, countedEnd - dataStart);
    for (int32_t i = 0; !cut && i < recordCount; ++i)
    {
        if (!records.Read(other.data(), other.size()))
            return false;
        cut = other == tail;
    }
    if (cut)
        return PassTableWrite(m_FileName) && CutTo(countedEnd);
    unsigned char count[4];
    PutI32(count, recordCount + 1);
    if (!PassTableWrite(m_FileName) || !PutBytes(kRecordCountOffset, count, sizeof count))
        return false;
    *recovered = recordCount + 1;
    return true;
}

// Cuts the file behind the last counted record, so that its length is exactly the records it counts.
bool TDSTable::TruncateToCount()
{
    if (MayWrite() && PassTableWrite(m_FileName) && CutTo(RecordPos(m_RecordCount)))
        return true;
    return Fail();
}

bool TDSTable::Close()
{
    if (m_Opened && m_CountPending)
        FlushCount(); // an appended record never updated is still counted, as Append promised
    m_CountPending = false;
    m_AppendPending = false;
    if (m_Opened)
        KeepCollectedKeys();
    StopCollecting();
    if (m_File.IsOpened())
    {
        wxLogNull noLog;
        m_File.Close();
    }
    m_Opened = false;
    m_FirstAsOpened = false;
    m_FieldCount = 0;
    m_RecordCount = 0;
    m_Current = 0;
    m_DataStart = kHeaderLength;
    m_RecordLength = 0;
    m_Device = 0;
    m_Inode = 0;
    std::vector<TField>().swap(m_Fields);
    std::vector<unsigned char>().swap(m_Record);
    m_View = nullptr;
    DropReadAhead();
    return true;
}

// A failed transfer leaves the file in an unknown state: its key index goes too.
bool TDSTable::Fail()
{
    if (m_File.IsOpened() && m_Inode != 0)
        ForgetIndex();
    StopCollecting();
    m_CountPending = false; // the file is in doubt: write nothing more
    m_AppendPending = false;
    Close();
    return false;
}

bool TDSTable::RemoveFile()
{
    if (m_Opened || m_FileName.empty())
        return false;
    wxLogNull noLog;
    return wxRemoveFile(m_FileName);
}

wxArrayString TDSTable::TakeKeptOriginals()
{
    return dstable::TakeKeptOriginals();
}

wxString TDSTable::GetVersion()
{
    return wxS("3.2.0");
}

// --- File access ---

bool TDSTable::ReadAt(wxFileOffset pos, void* data, size_t count)
{
    return GetBytesAt(pos, data, count) || Fail();
}

TFileImage* TDSTable::Image() const
{
    return ActiveImage(m_OpenedStamp.device, m_OpenedStamp.inode);
}

bool TDSTable::GetBytesAt(wxFileOffset pos, void* data, size_t count) const
{
    if (const TFileImage* image = Image())
        return image->Read(pos, data, count);
    return ReadFully(m_File.fd(), pos, data, count);
}

// A write of the engine: into the open transaction's image of the file, or straight to the file.
bool TDSTable::PutBytes(wxFileOffset pos, const void* data, size_t count)
{
    bool direct = false;
    if (TFileImage* image = ImageForWrite(m_File.fd(), m_FileName, m_OpenedStamp, &direct))
    {
        image->Write(pos, data, count);
        return true;
    }
    return direct && WriteFully(m_File.fd(), pos, data, count);
}

bool TDSTable::CutTo(wxFileOffset length)
{
    bool direct = false;
    if (TFileImage* image = ImageForWrite(m_File.fd(), m_FileName, m_OpenedStamp, &direct))
    {
        image->Truncate(length);
        return true;
    }
    return direct && TruncateFile(m_File.fd(), length);
}

bool TDSTable::WriteAt(wxFileOffset pos, const void* data, size_t count)
{
    StopCollecting(); // the keys read so far may no longer be the file's
    if (!MayWrite() || !PassTableWrite(m_FileName) || !PutBytes(pos, data, count))
        return Fail();
    // Keep the read-ahead block equal to the file.
    const wxFileOffset aheadEnd = m_AheadPos + wxFileOffset(m_Ahead.size());
    const wxFileOffset from = std::max(pos, m_AheadPos);
    const wxFileOffset to = std::min(pos + wxFileOffset(count), aheadEnd);
    if (from < to)
        std::memmove(m_Ahead.data() + (from - m_AheadPos),
                     static_cast<const unsigned char*>(data) + (from - pos), size_t(to - from));
    return true;
}

bool TDSTable::WriteCount(int32_t count)
{
    unsigned char bytes[4];
    PutI32(bytes, count);
    if (!WriteAt(kRecordCountOffset, bytes, sizeof bytes))
        return false;
    m_RecordCount = count;
    m_CountPending = false;
    return true;
}

bool TDSTable::FlushCount()
{
    if (m_AppendPending && !WriteAppended(std::vector<unsigned char>(m_Record.size(), 0).data()))
        return false;
    return !m_CountPending || WriteCount(m_RecordCount);
}

// Writes the appended record behind the counted ones. A write cut short is cut off again, so that the
// file's length matches its count; a crash inside the write leaves at most part of a page-aligned write.
bool TDSTable::WriteAppended(const unsigned char* data)
{
    const wxFileOffset pos = RecordPos(m_RecordCount - 1);
    if (!MayWrite())
        return Fail();
    if (!PassTableWrite(m_FileName) || !PutBytes(pos, data, m_Record.size()))
    {
        (void)CutTo(pos);
        return Fail();
    }
    m_AppendPending = false;
    const wxFileOffset aheadEnd = m_AheadPos + wxFileOffset(m_Ahead.size());
    if (pos < aheadEnd && pos + wxFileOffset(m_Record.size()) > m_AheadPos)
        DropReadAhead();
    return true;
}

wxFileOffset TDSTable::RecordPos(int index) const
{
    return wxFileOffset(m_DataStart) + wxFileOffset(index) * m_RecordLength;
}

void TDSTable::DropReadAhead()
{
    std::vector<unsigned char>().swap(m_Ahead);
    m_AheadPos = 0;
}

// Makes record index current. A step to the next record refills the read-ahead block, so a scan reads the
// file in large blocks; a record in the block is used where it lies, without a copy.
bool TDSTable::LoadRecord(int index)
{
    m_FirstAsOpened = false;
    if (m_AppendPending && !FlushCount())
        return false;
    const wxFileOffset pos = RecordPos(index);
    const size_t length = size_t(m_RecordLength);
    const bool inBlock =
        pos >= m_AheadPos && pos + wxFileOffset(length) <= m_AheadPos + wxFileOffset(m_Ahead.size());
    if (!inBlock && index == m_Current + 1 && length > 0)
    {
        const size_t perBlock = std::max<size_t>(1, kReadAheadBytes / length);
        const size_t records = std::min<size_t>(perBlock, size_t(m_RecordCount - index));
        m_Ahead.resize(records * length);
        m_AheadPos = pos;
        if (!ReadAt(pos, m_Ahead.data(), m_Ahead.size()))
            return false;
    }
    else if (!inBlock)
    {
        if (!ReadAt(pos, m_Record.data(), length))
            return false;
        m_View = m_Record.data();
        m_Current = index;
        Collect(index);
        return true;
    }
    m_View = m_Ahead.data() + (pos - m_AheadPos);
    m_Current = index;
    Collect(index);
    return true;
}

unsigned char* TDSTable::Writable()
{
    m_FirstAsOpened = false;
    if (m_View != m_Record.data())
    {
        std::memcpy(m_Record.data(), m_View, m_Record.size());
        m_View = m_Record.data();
    }
    return m_Record.data();
}

// --- Keys for the key index ---

bool TDSTable::CollectKeys(int column)
{
    if (!m_Opened || column < 0 || column >= m_FieldCount)
        return false;
    StopCollecting();
    if (!TFileStamp::Of(m_File.fd(), &m_CollectStamp)) // stamped before the records are read
        return true;
    m_CollectColumn = column;
    m_Collected.reserve(size_t(m_RecordCount));
    return true;
}

void TDSTable::Collect(int index)
{
    if (m_CollectColumn < 0 || size_t(index) != m_Collected.size())
        return;
    const TField& field = m_Fields[m_CollectColumn];
    m_Collected.push_back(ColumnKey(m_View + field.offset, field.size));
}

void TDSTable::SetCollectedKeys(std::vector<int32_t> keys)
{
    if (m_Opened && m_CollectColumn >= 0 && keys.size() == size_t(m_RecordCount))
        m_Collected = std::move(keys);
}

void TDSTable::StopCollecting()
{
    m_CollectColumn = -1;
    std::vector<int32_t>().swap(m_Collected);
}

void TDSTable::KeepCollectedKeys()
{
    if (m_CollectColumn < 0 || m_Collected.size() != size_t(m_RecordCount))
        return;
    const TField& field = m_Fields[m_CollectColumn];
    TKeyIndex* index =
        TKeyIndex::Make(m_CollectStamp, TRecordLayout{m_DataStart, m_RecordLength, m_RecordCount});
    if (index)
        index->AddKeys(field.offset, field.size, std::move(m_Collected));
}

// --- Blocks of records for ReadRecords: read-only, on any thread ---

size_t TDSTable::RecordsPerBlock() const
{
    return std::max<size_t>(1, kReadAheadBytes / size_t(std::max(1, m_RecordLength)));
}

bool TDSTable::ReadBlock(int first, int count, dstable::TPageBlock* block) const
{
    const size_t bytes = size_t(count) * size_t(m_RecordLength);
    return block->Reserve(bytes) && !TakeRecordReadFailure(m_FileName) &&
           GetBytesAt(RecordPos(first), block->data(), bytes);
}

TDSRecord TDSTable::Row() const
{
    return TDSRecord(*this, Current());
}

// --- Navigation ---

bool TDSTable::First()
{
    if (!m_Opened)
        return false;
    if (m_RecordCount == 0)
    {
        m_Current = 0;
        return true;
    }
    if (m_FirstAsOpened) // the buffer holds it as the open read it: no second read
    {
        Collect(0);
        return true;
    }
    return LoadRecord(0);
}

bool TDSTable::Next()
{
    if (!m_Opened || m_Current >= m_RecordCount - 1)
        return false;
    return LoadRecord(m_Current + 1);
}

bool TDSTable::Prev()
{
    if (!m_Opened || m_Current <= 0)
        return false;
    return LoadRecord(m_Current - 1);
}

bool TDSTable::Last()
{
    if (!m_Opened || m_RecordCount == 0)
        return false;
    return LoadRecord(m_RecordCount - 1);
}

bool TDSTable::Go(int index)
{
    if (!m_Opened || index < 0 || index >= m_RecordCount)
        return false;
    return LoadRecord(index);
}

bool TDSTable::Locate(int column, int32_t value)
{
    if (!m_Opened || column < 0 || column >= m_FieldCount || m_RecordCount == 0 || !FlushCount())
        return false;
    const TField& field = m_Fields[column];
    if (ColumnKey(Current() + field.offset, field.size) == value)
        return true;
    const int from = m_Current + 1;
    bool fresh = false;
    const std::vector<int32_t>* keys = IndexedKeys(field, &fresh);
    if (!m_Opened)
        return false;
    int found = -1;
    if (keys)
    {
        const auto hit = std::find(keys->begin() + from, keys->end(), value);
        if (hit != keys->end())
        {
            found = int(hit - keys->begin());
            if (!LoadRecord(found))
                return false;
            if (ColumnKey(Current() + field.offset, field.size) == value)
                return true;
            ForgetIndex(); // stale after all: ask the file
            fresh = false;
            found = -1;
        }
    }
    if (!fresh)
    {
        if (!ScanColumn(column, value, from, &found))
            return false;
        if (found >= 0)
            return LoadRecord(found);
    }
    // Like stepping with Next to the end: the last record is current after a miss.
    if (m_Current < m_RecordCount - 1)
        LoadRecord(m_RecordCount - 1);
    return false;
}

// Finds the first record from index from on whose column holds value, straight from the file; found is -1
// when there is none. False (table closed) when the file cannot be read.
bool TDSTable::ScanColumn(int column, int32_t value, int from, int* found)
{
    *found = -1;
    const TField& field = m_Fields[column];
    const size_t length = size_t(m_RecordLength);
    const size_t perBlock = std::max<size_t>(1, kScanBlockBytes / length);
    std::vector<unsigned char> block;
    for (int first = from; first < m_RecordCount; first += int(perBlock))
    {
        const size_t records = std::min<size_t>(perBlock, size_t(m_RecordCount - first));
        block.resize(records * length);
        if (!ReadAt(RecordPos(first), block.data(), block.size()))
            return false;
        for (size_t k = 0; k < records; ++k)
            if (ColumnKey(block.data() + k * length + field.offset, field.size) == value)
            {
                *found = first + int(k);
                return true;
            }
    }
    return true;
}

// The keys of field in every record, read from the file in large blocks; false (table closed) when the
// file cannot be read.
bool TDSTable::ReadKeys(const TField& field, std::vector<int32_t>* keys)
{
    const size_t length = size_t(m_RecordLength);
    const size_t perBlock = std::max<size_t>(1, kScanBlockBytes / length);
    std::vector<unsigned char> block;
    keys->clear();
    keys->reserve(size_t(m_RecordCount));
    for (int first = 0; first < m_RecordCount; first += int(perBlock))
    {
        const size_t records = std::min<size_t>(perBlock, size_t(m_RecordCount - first));
        block.resize(records * length);
        if (!ReadAt(RecordPos(first), block.data(), block.size()))
            return false;
        for (size_t k = 0; k < records; ++k)
            keys->push_back(ColumnKey(block.data() + k * length + field.offset, field.size));
    }
    return true;
}

// The key index of field for this file: the valid one kept since an earlier call, or one built now from
// the file (fresh). Null when there is none (the caller scans the file), and the table is closed when
// building it failed to read.
const std::vector<int32_t>* TDSTable::IndexedKeys(const TField& field, bool* fresh)
{
    *fresh = false;
    const TRecordLayout layout{m_DataStart, m_RecordLength, m_RecordCount};
    TKeyIndex* index = TKeyIndex::Find(m_File.fd(), m_Device, m_Inode, layout);
    if (index)
        if (std::vector<int32_t>* keys = index->Keys(field.offset, field.size))
            return keys;
    if (!index)
        index = TKeyIndex::Make(m_File.fd(), layout); // stamped before the file is read
    if (!index)
        return nullptr;
    std::vector<int32_t> keys;
    if (!ReadKeys(field, &keys))
        return nullptr;
    index->AddKeys(field.offset, field.size, std::move(keys));
    *fresh = true;
    return index->Keys(field.offset, field.size);
}

// The valid key index of the open file, to be kept up to date by a write; null when there is none.
TKeyIndex* TDSTable::OwnIndex() const
{
    return TKeyIndex::Find(m_File.fd(), m_Device, m_Inode,
                           TRecordLayout{m_DataStart, m_RecordLength, m_RecordCount});
}

void TDSTable::ForgetIndex()
{
    TKeyIndex::Forget(m_Device, m_Inode);
}

// --- Records ---

bool TDSTable::Append()
{
    m_FirstAsOpened = false;
    if (!m_Opened || m_RecordCount == INT32_MAX || m_RecordLength == 0)
        return false; // a record needs a column
    std::fill(m_Record.begin(), m_Record.end(), 0);
    m_View = m_Record.data();
    TKeyIndex* keys = OwnIndex();
    const int32_t index = m_RecordCount;
    if (!FlushCount())
        return false;
    // The record reaches the file at its first Update, filled, and is counted after it: a crash before
    // leaves nothing, a crash in between an uncounted record behind the data (see RecoverTail). Any
    // other use of the file before that Update (a move, Close) writes it zeroed and counts it first.
    m_RecordCount = index + 1;
    m_CountPending = true;
    m_AppendPending = true;
    m_Current = index;
    if (keys)
    {
        keys->AppendRecord(m_Record.data());
        keys->Restamp(m_File.fd());
    }
    return true;
}

bool TDSTable::Update()
{
    if (!m_Opened || m_RecordCount == 0)
        return false;
    TKeyIndex* keys = OwnIndex();
    Writable();
    const bool written = m_AppendPending ? WriteAppended(m_Record.data())
                                         : WriteAt(RecordPos(m_Current), m_Record.data(), m_Record.size());
    if (!written || !FlushCount())
        return false;
    if (keys)
    {
        keys->SetRecord(m_Current, m_Record.data());
        keys->Restamp(m_File.fd());
    }
    return true;
}

bool TDSTable::Delete()
{
    m_FirstAsOpened = false;
    if (!m_Opened || m_RecordCount == 0 || !FlushCount())
        return false;
    const int32_t last = m_RecordCount - 1;
    TKeyIndex* keys = OwnIndex();
    if (m_Current == last)
    {
        if (!WriteCount(last) || !TruncateToCount())
            return false;
        if (keys)
        {
            keys->RemoveLast();
            keys->Restamp(m_File.fd());
        }
        if (last == 0)
            return true; // the buffer keeps the removed record, the index stays 0
        return LoadRecord(m_Current - 1);
    }
    // Count first, then the move, then the cut; see the header for what a crash between them leaves.
    m_View = m_Record.data();
    if (!ReadAt(RecordPos(last), m_Record.data(), m_Record.size()) || !WriteCount(last) ||
        !WriteAt(RecordPos(m_Current), m_Record.data(), m_Record.size()) || !TruncateToCount())
        return false;
    if (keys)
    {
        keys->MoveLastTo(m_Current);
        keys->Restamp(m_File.fd());
    }
    return true;
}

bool TDSTable::Zap()
{
    m_FirstAsOpened = false;
    if (!m_Opened || !FlushCount())
        return false;
    TKeyIndex* keys = OwnIndex();
    if (!WriteCount(0) || !TruncateToCount())
        return false;
    if (keys)
    {
        keys->Clear();
        keys->Restamp(m_File.fd());
    }
    std::fill(m_Record.begin(), m_Record.end(), 0);
    m_View = m_Record.data();
    m_Current = 0;
    return true;
}

// --- Columns and counts ---

int TDSTable::FindField(const wxString& name) const
{
    if (!m_Opened)
        return -1;
    const wxScopedCharBuffer utf8 = name.utf8_str();
    const size_t length = utf8.length();
    if (length > size_t(kFieldNameLength))
        return -1;
    for (int32_t i = 0; i < m_FieldCount; ++i)
    {
        const char* stored = m_Fields[i].name;
        if (strnlen(stored, kFieldNameLength) == length && std::memcmp(stored, utf8.data(), length) == 0)
            return i;
    }
    return -1;
}

int TDSTable::GetFieldCount() const
{
    return m_Opened ? m_FieldCount : -1;
}

int TDSTable::GetRecordCount() const
{
    return m_Opened ? m_RecordCount : -1;
}

const TDSTable::TField* TDSTable::AnyField(short index) const
{
    if (!m_Opened || index < 0 || index >= m_FieldCount)
        return nullptr;
    return &m_Fields[index];
}

const TDSTable::TField* TDSTable::Field(short index, int type) const
{
    const TField* field = AnyField(index);
    return field && field->type == type ? field : nullptr;
}

wxString TDSTable::GetFieldName(short index) const
{
    const TField* field = AnyField(index);
    if (!field)
        return wxString();
    return wxString::FromUTF8(field->name, strnlen(field->name, kFieldNameLength));
}

int TDSTable::GetFieldType(short index) const
{
    const TField* field = AnyField(index);
    return field ? field->type : -1;
}

int TDSTable::GetFieldSize(short index) const
{
    const TField* field = AnyField(index);
    if (!field)
        return -1;
    return field->type == FT_TEXT ? field->size / 4 : field->size;
}
