// Backup and restore of the database as one zip archive.
//
// The archive: one deflated entry per "*.table" file of the database folder, named with the bare file
// name and holding the file's bytes unchanged, each dated when it was added; the archive comment is
// "bellwig", the version and the system name in lower case, separated by blanks. An entry of a file
// near 4 GiB or longer carries Zip64 sizes (kZip64From); the toolkit adds Zip64 offsets and the Zip64
// end record where the archive passes 4 GiB.
//
// Backup, in this order:
//   1. the archive is written into a private temporary file ".<name>.part-XXXXXX" beside `path`; every
//      write, the end of the archive and the close are checked, and the file is flushed to disk. The
//      zip stream never sees a failed write (a zip stream that has seen one cannot be closed or
//      destroyed safely): the file below it records the failure and takes nothing more, the archive is
//      closed in order all the same, and the failure decides the result;
//   2. the archive is read back (VerifyBackupArchive);
//   3. only then is it renamed over `path`.
// A failure before step 3 removes the temporary file and leaves `path` as it was; a crash leaves at
// most the temporary file, whose name never counts among the kept archives.
// A backup reads only the files, never a table object, so it may run on a worker thread while the
// program goes on. Under every table's gate at once (dbengine/tablegate.h) each table file is copied
// into an unnamed private snapshot beside the archive; the gates are let go and the snapshots are
// deflated. A facade write waits only for those plain copies, and since an action that writes several
// tables holds all of their gates from its first write to its last, the archive holds every table and
// every such action as it stood before or after it, never halfway.
//
// Restore, in this order; nothing live is touched before step 4:
//   1. the comment must contain "bellwig";
//   2. each of the seven table entries is copied into a private temporary file in the database folder.
//      Each must be present exactly once under its exact name, read to its end without a CRC or length
//      error, and declare at most kMaxTableBytes; no more than it declares is ever written. Other
//      entries are passed over; no name from the archive is ever used as a path;
//   3. each copy must start with the table magic and open as a table;
//   4. every live file is hard-linked to "<name>.restore-old", the database is closed, any journal of
//      the engine is removed (nothing of it may roll over the new tables), the folder is synced, the
//      copies are renamed over the live files as one step of the engine's journal
//      (TDSTransaction::RenameAll: the renames are journaled and synced first) and the database is
//      opened again. When the reopening fails, the old files are renamed back the same way and the
//      database is opened on them;
//   5. the old links are removed.
// A crash or a power cut before step 4's journal is on the disk leaves the live files untouched; one
// after it leaves the journal, and the next open makes the renames left: all seven tables are the
// archive's, never some old and some new.
#include "dbengine/database.h"

#include "core/apptexts.h"
#include "core/clock.h"
#include "core/folders.h"
#include "dbengine/dstable/dstable_filecalls.h"
#include "dbengine/dstable/dstable_transaction.h"
#include "dbengine/pendingaction.h"
#include "dbengine/tablegate.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// The largest entry a check or a restore takes: the longest table file the engine opens. An entry is
// never read past the size it declares, so a damaged or foreign archive writes no more than it says.
const wxFileOffset kMaxTableBytes = TDSTable::kMaxFileLength;
// From this length on a file's entry is written with Zip64 sizes: the plain fields end below 4 GiB, and
// deflate may make incompressible data a little longer. Shorter files keep the plain form.
const wxFileOffset kZip64From = (wxFileOffset(1) << 32) - (wxFileOffset(1) << 24);
const size_t kCopyBlock = 1 << 16;
const char kTableMagic[8] = {'D', 'S', 'T', 'A', 'B', 'L', 'E', '\0'};

void RemoveQuietly(const wxString& path)
{
    if (!path.empty())
        dstable::RemoveFile(path.fn_str());
}

bool RenameOver(const wxString& from, const wxString& to)
{
    return dstable::RenameFile(from.fn_str(), to.fn_str());
}

// Flushes the folder's entries (the renames) to disk; a failure here loses nothing already renamed.
void SyncFolder(const wxString& folder)
{
    dstable::SyncFolderOf(folder.EndsWith("/") ? folder : folder + "/");
}

// Temporary files that are removed when the object goes, unless released.
class TempFiles
{
public:
    TempFiles() = default;
    TempFiles(const TempFiles&) = delete;
    TempFiles& operator=(const TempFiles&) = delete;
    ~TempFiles()
    {
        for (const wxString& path : m_Paths)
            RemoveQuietly(path);
    }
    // A new private file `prefix` + six random characters, opened in `file`; empty on failure.
    wxString Create(const wxString& prefix, wxFile& file)
    {
        const wxString name = prefix + L"XXXXXX";
        const wxCharBuffer bytes = name.fn_str();
        if (!bytes.data())
            return wxString();
        std::vector<char> pattern(bytes.data(), bytes.data() + bytes.length() + 1);
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC); // mode 0600
        if (fd < 0)
            return wxString();
        dstable::NoteCreated(fd);
        file.Attach(fd);
        const wxString path(pattern.data(), *wxConvFileName);
        m_Paths.push_back(path);
        return path;
    }
    // Takes a file made elsewhere into the set.
    void Adopt(const wxString& path) { m_Paths.push_back(path); }
    void Release(const wxString& path)
    {
        for (wxString& held : m_Paths)
        {
            if (held == path)
                held.clear();
        }
    }

private:
    std::vector<wxString> m_Paths;
};

wxString ArchiveComment()
{
    return wxString(L"bellwig ") + GetVersionString() + L" " + GetOSName().Lower();
}

// ---- Backup ----

TBackupFaults g_Faults;

void NoteBlock()
{
    if (g_Faults.eachBlock)
        g_Faults.eachBlock();
}

// A new private file "<folder>.<name>.part-XXXXXX" for the archive to be written to `target`; -1 on
// failure.
int CreatePartFile(const wxString& target, wxString* partPath)
{
    const wxFileName name(target);
    const wxString pattern = name.GetPathWithSep() + L"." + name.GetFullName() + L".part-XXXXXX";
    const wxScopedCharBuffer bytes = pattern.fn_str();
    if (!bytes.data() || !*bytes.data())
        return -1;
    std::vector<char> buffer(bytes.data(), bytes.data() + bytes.length() + 1);
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC); // mode 0600
    if (fd >= 0)
        *partPath = wxString(buffer.data(), *wxConvFileName);
    return fd;
}

// The archive's file as the zip stream sees it: every write and seek succeeds. The first write that
// fails (or passes the test limit) marks the sink failed and nothing more reaches the file, so that
// the zip stream can still be closed and destroyed in order.
class CArchiveSink : public wxOutputStream
{
public:
    explicit CArchiveSink(int fd) : m_fd(fd) {}
    bool Failed() const { return m_failed; }
    bool IsSeekable() const override { return true; }

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        if (!m_failed)
        {
            const bool limited =
                g_Faults.writeLimit >= 0 && m_written + static_cast<long long>(size) > g_Faults.writeLimit;
            m_failed = limited || !WriteAll(static_cast<const char*>(buffer), size);
        }
        m_written += static_cast<long long>(size);
        m_pos += static_cast<wxFileOffset>(size);
        m_end = std::max(m_end, m_pos);
        return size;
    }
    wxFileOffset OnSysSeek(wxFileOffset pos, wxSeekMode mode) override
    {
        const wxFileOffset base = mode == wxFromStart ? 0 : mode == wxFromCurrent ? m_pos : m_end;
        if (base + pos < 0)
            return wxInvalidOffset;
        m_pos = base + pos;
        return m_pos;
    }
    wxFileOffset OnSysTell() const override { return m_pos; }

private:
    bool WriteAll(const char* bytes, size_t size)
    {
        for (wxFileOffset at = m_pos; size > 0;)
        {
            const ssize_t put = ::pwrite(m_fd, bytes, size, static_cast<off_t>(at));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            bytes += put;
            at += put;
            size -= static_cast<size_t>(put);
        }
        return true;
    }

    int m_fd;
    bool m_failed = false;
    long long m_written = 0;
    wxFileOffset m_pos = 0;
    wxFileOffset m_end = 0;
};

// The bytes copied so far of all the files and what they held when the backup began.
struct TCopyCount
{
    const TBackupProgress& progress;
    wxFileOffset done;
    wxFileOffset total;
    // False when the caller asks to stop.
    bool Add(size_t bytes)
    {
        if (bytes > 0)
            NoteBlock();
        done += static_cast<wxFileOffset>(bytes);
        return !progress || progress(std::min(done, total), total);
    }
};

// A private copy of the open file `in`: an unnamed file in `scratchFolder`, which nothing outlives (a
// crash included). -1 when the system cannot make one (no O_TMPFILE there, the disk full, ...).
int SnapshotFile(int in, const wxString& scratchFolder)
{
    const int out = ::open(scratchFolder.fn_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (out < 0)
        return -1;
    loff_t from = 0; // the offset of `in` stays where it is, for a caller that falls back to it
    for (;;)
    {
        const ssize_t copied = ::copy_file_range(in, &from, out, nullptr, kCopyBlock * 64, 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied == 0 && ::lseek(out, 0, SEEK_SET) == 0)
            return out;
        if (copied <= 0)
            break;
    }
    ::close(out);
    return -1;
}

// Deflates the whole of `in` into a new entry `name` of the archive; false on a read error, when the
// sink has failed or the caller asked to stop.
bool CopyIntoEntry(wxZipOutputStream& zip, const CArchiveSink& sink, wxFile& in, const wxString& name,
                   TCopyCount& count)
{
    const wxFileOffset length = in.Length();
    if (length == wxInvalidOffset)
        return false;
    // Read when the entry's header is written, at its first bytes: the previous entry is closed by then.
    zip.SetFormat(length >= kZip64From ? wxZIP_FORMAT_ZIP64 : wxZIP_FORMAT_DEFAULT);
    if (!zip.PutNextEntry(name, GetNow()))
        return false;
    std::vector<char> block(kCopyBlock);
    for (;;)
    {
        const ssize_t got = in.Read(block.data(), block.size());
        if (got == wxInvalidOffset)
            return false;
        if (got == 0)
            break;
        zip.Write(block.data(), static_cast<size_t>(got));
        if (!zip.IsOk() || zip.LastWrite() != static_cast<size_t>(got) || sink.Failed())
            return false;
        if (!count.Add(static_cast<size_t>(got)))
            return false;
    }
    return zip.CloseEntry() && !sink.Failed();
}

// Deflates the first `count` snapshots into entries of their names.
bool CopyEntriesFrom(wxZipOutputStream& zip, const CArchiveSink& sink, std::vector<wxFile>& snapshots,
                     const wxArrayString& names, size_t end, TCopyCount& count)
{
    for (size_t i = 0; i < end; ++i)
    {
        if (!CopyIntoEntry(zip, sink, snapshots[i], names[i], count))
            return false;
    }
    return true;
}

// Puts the files `names` of `folder` into entries of their names. Each table's gate is taken in turn,
// in TTableId order, while its file is copied into a private snapshot in `scratchFolder` (a plain file
// copy), and all of them are held until the last is copied: the snapshots are one moment of the whole
// database, and a facade write waits for those copies, not for the slow deflate that follows. Where a
// snapshot cannot be made, the rest is deflated straight under the gates. False as CopyIntoEntry, or
// when a file cannot be opened.
bool AddEntries(wxZipOutputStream& zip, const CArchiveSink& sink, const wxString& folder,
                const wxArrayString& names, const wxString& scratchFolder, TCopyCount& count)
{
    std::vector<wxFile> snapshots(names.size());
    {
        std::vector<std::unique_ptr<CTableGateLock>> gates;
        size_t copied = 0;
        for (; copied < names.size(); ++copied)
        {
            gates.push_back(std::make_unique<CTableGateLock>(FindTableId(names[copied])));
            wxFile in;
            if (!in.Open(folder + names[copied], wxFile::read))
                return false;
            const int copy = SnapshotFile(in.fd(), scratchFolder);
            if (copy < 0)
                break;
            snapshots[copied].Attach(copy);
            if (!count.Add(0)) // the caller may stop, or look, while the gates are held
                return false;
        }
        for (size_t i = copied; i < names.size(); ++i)
        {
            if (i > copied)
                gates.push_back(std::make_unique<CTableGateLock>(FindTableId(names[i])));
            wxFile in;
            if (!in.Open(folder + names[i], wxFile::read) || !CopyIntoEntry(zip, sink, in, names[i], count))
                return false;
        }
        if (copied < names.size())
            return CopyEntriesFrom(zip, sink, snapshots, names, copied, count);
    }
    return CopyEntriesFrom(zip, sink, snapshots, names, names.size(), count);
}

// The table files to back up: the seven first (each must exist), then any other "*.table" of the folder.
bool ListTableFiles(const wxString& folder, wxArrayString& names)
{
    for (const char* table : kTableFileNames)
    {
        if (!wxFileName::FileExists(folder + table))
            return false;
        names.Add(table);
    }
    wxDir dir;
    if (!dir.Open(folder))
        return false;
    wxArrayString others;
    wxString name;
    for (bool more = dir.GetFirst(&name, L"*.table", wxDIR_FILES); more; more = dir.GetNext(&name))
    {
        if (names.Index(name) == wxNOT_FOUND)
            others.Add(name);
    }
    others.Sort();
    for (const wxString& other : others)
        names.Add(other);
    return true;
}

// `done` of `total` scaled to `scale`; done * scale could pass 64 bits.
wxFileOffset ShareOf(wxFileOffset done, wxFileOffset total, wxFileOffset scale)
{
    return static_cast<wxFileOffset>(static_cast<long double>(done) * scale / total);
}

wxFileOffset TotalBytes(const wxString& folder, const wxArrayString& names)
{
    wxFileOffset total = 0;
    for (const wxString& name : names)
    {
        const wxULongLong size = wxFileName::GetSize(folder + name);
        if (size != wxInvalidSize)
            total += static_cast<wxFileOffset>(size.GetValue());
    }
    return total;
}

// Writes the archive into fd and flushes it to disk. On any failure the zip stream is still closed
// before it goes (into the sink, which takes nothing more), so nothing writes after the failure.
bool WriteArchive(int fd, const wxString& folder, const wxArrayString& names, const wxString& scratchFolder,
                  TCopyCount& count)
{
    CArchiveSink sink(fd);
    bool entries = true;
    {
        wxZipOutputStream zip(sink, -1, wxConvUTF8);
        entries = AddEntries(zip, sink, folder, names, scratchFolder, count);
        zip.SetComment(ArchiveComment());
        entries = zip.Close() && entries;
    }
    if (!entries || sink.Failed() || g_Faults.failSync)
        return false;
    return ::fsync(fd) == 0;
}

// ---- Restore ----

struct TableCopy
{
    wxString live; // the live table file
    wxString copy; // its verified replacement
    wxString old;  // hard link to the live file while the swap runs
    bool hadLive = false;
};

bool HasComment(const wxString& path)
{
    wxFileInputStream in(path);
    if (!in.IsOk())
        return false;
    wxZipInputStream zip(in, wxConvUTF8);
    return zip.GetComment().Contains(L"bellwig");
}

// Reads the current entry to its end; false on a read error (a bad CRC or length included), a declared
// size beyond kMaxTableBytes, more bytes than declared (never handed to `take`), a table entry that
// does not start with the table magic, or when `take` (handed each block read) says stop.
template <class Take>
bool ReadEntryThrough(wxZipInputStream& zip, const wxZipEntry& entry, bool isTable, Take take)
{
    const wxFileOffset declared = entry.GetSize();
    if (entry.IsDir() || declared < 0 || declared > kMaxTableBytes)
        return false;
    std::vector<char> block(kCopyBlock);
    wxFileOffset total = 0;
    while (!zip.Eof())
    {
        zip.Read(block.data(), block.size());
        const size_t got = zip.LastRead();
        if (zip.GetLastError() == wxSTREAM_READ_ERROR)
            return false;
        if (isTable && total == 0 && got > 0 &&
            (got < sizeof(kTableMagic) || std::memcmp(block.data(), kTableMagic, sizeof(kTableMagic)) != 0))
            return false;
        total += static_cast<wxFileOffset>(got);
        if (total > declared || (got == 0 && !zip.Eof()) || !take(block.data(), got))
            return false;
    }
    return zip.GetLastError() == wxSTREAM_EOF && (!isTable || total >= wxFileOffset(sizeof(kTableMagic)));
}

// Walks the archive read from `in`, handing each entry to `take(zip, entry, index)` with the index of the
// table it holds, or -1 for an entry of another name. False when a table's entry stands twice, `take`
// says stop, the entries cannot be read to their end, or a table's entry is missing.
template <class Take> bool WalkEntries(wxInputStream& in, Take take)
{
    wxZipInputStream zip(in, wxConvUTF8);
    bool seen[TABLE_COUNT] = {};
    for (;;)
    {
        std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
        if (!entry)
            break;
        const int index = FindTableId(entry->GetName(wxPATH_UNIX));
        if (index >= 0 && seen[index])
            return false;
        if (index >= 0)
            seen[index] = true;
        if (!take(zip, *entry, index))
            return false;
    }
    if (zip.GetLastError() == wxSTREAM_READ_ERROR)
        return false;
    return std::all_of(std::begin(seen), std::end(seen), [](bool present) { return present; });
}

// Copies the current entry into `file`; false as ReadEntryThrough, on a write error or when `goOn`
// (asked after every block) says stop.
template <class GoOn> bool CopyEntry(wxZipInputStream& zip, const wxZipEntry& entry, wxFile& file, GoOn goOn)
{
    const auto write = [&file, &goOn](const char* data, size_t got)
    {
        NoteBlock();
        return (got == 0 || dstable::WriteAll(file.fd(), data, got)) && goOn();
    };
    return ReadEntryThrough(zip, entry, false, write) && dstable::SyncFile(file.fd()) && file.Close();
}

// Step 2: the seven entries copied into temporary files of the database folder; `progress` as in
// RestoreDatabase.
bool ExtractTables(const wxString& path, const wxString& folder, TempFiles& temps, TableCopy* tables,
                   const TBackupProgress& progress)
{
    wxFileInputStream in(path);
    if (!in.IsOk())
        return false;
    const wxFileOffset length = in.GetLength();
    // The stream is a little ahead of the archive's end while it reads: never past it until the end.
    const auto goOn = [&] { return !progress || progress(std::min(in.TellI(), length - 1), length); };
    const auto copy = [&](wxZipInputStream& zip, const wxZipEntry& entry, int index)
    {
        if (index < 0)
            return true;
        wxFile file;
        tables[index].copy = temps.Create(folder + L"." + kTableFileNames[index] + L".restore-", file);
        return !tables[index].copy.empty() && CopyEntry(zip, entry, file, goOn);
    };
    return WalkEntries(in, copy);
}

// Step 3: the copy starts with the magic and opens as a table (older versions are upgraded in place).
bool IsTableCopy(const wxString& path)
{
    wxFile file;
    char magic[sizeof(kTableMagic)] = {};
    if (!file.Open(path, wxFile::read) ||
        file.Read(magic, sizeof(magic)) != static_cast<ssize_t>(sizeof(magic)))
        return false;
    file.Close();
    if (std::memcmp(magic, kTableMagic, sizeof(magic)) != 0)
        return false;
    TDSTable table;
    const bool opened = table.Open(path);
    table.Close();
    // An old version was upgraded in the copy: its original is the archive's entry, nothing to keep.
    for (const wxString& kept : TDSTable::TakeKeptOriginals())
        if (kept.StartsWith(path))
            RemoveQuietly(kept);
    return opened;
}

// Step 4, first half: the live files linked aside. False (links removed) when one cannot be linked.
bool LinkOldFiles(TableCopy* tables)
{
    for (int i = 0; i < TABLE_COUNT; ++i)
    {
        TableCopy& table = tables[i];
        RemoveQuietly(table.old);
        if (::link(table.live.fn_str(), table.old.fn_str()) == 0)
            table.hadLive = true;
        else if (errno != ENOENT)
        {
            for (int j = 0; j <= i; ++j)
                RemoveQuietly(tables[j].old);
            return false;
        }
    }
    return true;
}

// The bare name of a path in the database folder.
wxString BareName(const wxString& path)
{
    return wxFileName(path).GetFullName();
}

// Puts back the live files of the tables, in one step a power cut cannot split (a table that had no
// file loses the restored one after it).
void RollBack(TableCopy* tables, const wxString& folder)
{
    std::vector<std::pair<wxString, wxString>> back;
    for (int i = 0; i < TABLE_COUNT; ++i)
        if (tables[i].hadLive)
            back.push_back({BareName(tables[i].old), kTableFileNames[i]});
    if (!TDSTransaction::RenameAll(folder, back))
    {
        wxString problem;
        (void)TDSTransaction::Recover(folder, &problem);
    }
    for (int i = 0; i < TABLE_COUNT; ++i)
        if (!tables[i].hadLive)
            RemoveQuietly(tables[i].live);
    SyncFolder(folder);
}

// Step 4, second half, on the closed database: the copies renamed over the live files in one step a
// power cut cannot split (dstable_transaction.h), then the database reopened.
bool SwapAndReopen(TableCopy* tables, TempFiles& temps, const wxString& folder)
{
    SyncFolder(folder); // the copies and the old links are in the folder for good before the swap
    std::vector<std::pair<wxString, wxString>> swap;
    for (int i = 0; i < TABLE_COUNT; ++i)
        swap.push_back({BareName(tables[i].copy), kTableFileNames[i]});
    if (!TDSTransaction::RenameAll(folder, swap))
    {
        const bool untouched = std::all_of(tables, tables + TABLE_COUNT,
                                           [](const TableCopy& t) { return wxFileName::FileExists(t.copy); });
        wxString problem;
        if (untouched || !TDSTransaction::Recover(folder, &problem))
            return false; // untouched, or the next open completes the swap
    }
    for (int i = 0; i < TABLE_COUNT; ++i)
        temps.Release(tables[i].copy);
    if (OpenDatabase())
        return true;
    CloseDatabase();
    RollBack(tables, folder);
    return false;
}
} // namespace

void SetBackupFaultsForTesting(const TBackupFaults& faults)
{
    g_Faults = faults;
}

bool BackupDatabase(const wxString& path)
{
    return BackupDatabaseFiles(GetDatabaseDir(), path, TBackupProgress());
}

bool BackupDatabaseFiles(const wxString& folder, const wxString& path, const TBackupProgress& progress)
{
    wxArrayString names;
    if (path.empty() || !ListTableFiles(folder, names))
        return false;
    wxLogNull quiet;
    TempFiles temps;
    wxString temp;
    const int fd = CreatePartFile(path, &temp);
    if (fd < 0)
        return false;
    temps.Adopt(temp);
    // The copy is the first half of the work, the reading back the second.
    TCopyCount count{progress, 0, TotalBytes(folder, names)};
    const wxString scratch = wxFileName(temp).GetPath();
    const bool written = WriteArchive(fd, folder, names, scratch.empty() ? wxString(L".") : scratch, count);
    const wxFileOffset half = count.total;
    const TBackupProgress check = [&progress, half](wxFileOffset done, wxFileOffset total)
    { return !progress || total <= 0 || progress(half + ShareOf(done, total, half), 2 * half); };
    if (::close(fd) != 0 || !written || !VerifyBackupArchive(temp, check))
        return false;
    if (g_Faults.failRename || !RenameOver(temp, path))
        return false;
    temps.Release(temp);
    const wxFileName target(path);
    SyncFolder(target.GetPathWithSep().empty() ? wxString(L".") : target.GetPathWithSep());
    return true;
}

bool VerifyBackupArchive(const wxString& path)
{
    return VerifyBackupArchive(path, TBackupProgress());
}

bool VerifyBackupArchive(const wxString& path, const TBackupProgress& progress)
{
    wxLogNull quiet;
    if (!HasComment(path))
        return false;
    wxFileInputStream in(path);
    if (!in.IsOk())
        return false;
    const wxFileOffset length = in.GetLength();
    const auto goOn = [&]
    {
        NoteBlock();
        return !progress || progress(std::min(in.TellI(), length), length);
    };
    const auto readThrough = [&goOn](wxZipInputStream& zip, const wxZipEntry& entry, int index)
    { return ReadEntryThrough(zip, entry, index >= 0, [&goOn](const char*, size_t) { return goOn(); }); };
    return WalkEntries(in, readThrough);
}

bool RestoreDatabase(const wxString& path)
{
    return RestoreDatabase(path, TBackupProgress());
}

bool RestoreDatabase(const wxString& path, const TBackupProgress& progress)
{
    wxLogNull quiet;
    const bool wasOpen = IsDatabaseOpen();
    const wxString folder = GetDatabaseDir();
    if (!HasComment(path))
        return false;
    TempFiles temps;
    TableCopy tables[TABLE_COUNT];
    for (int i = 0; i < TABLE_COUNT; ++i)
    {
        tables[i].live = folder + kTableFileNames[i];
        tables[i].old = tables[i].live + L".restore-old";
    }
    if (!ExtractTables(path, folder, temps, tables, progress))
        return false;
    for (const TableCopy& table : tables)
    {
        if (!IsTableCopy(table.copy))
            return false;
    }
    if (progress && !progress(1, 1)) // the last moment to stop
        return false;
    if (!LinkOldFiles(tables))
        return false;
    CloseDatabase();
    // Neither may roll anything over the tables it spoke of: they are being replaced.
    DiscardPendingAction();
    if (!TDSTransaction::Discard(folder))
    {
        for (const TableCopy& table : tables)
            RemoveQuietly(table.old);
        if (wasOpen)
            (void)OpenDatabase();
        return false;
    }
    const bool restored = SwapAndReopen(tables, temps, folder);
    for (const TableCopy& table : tables)
        RemoveQuietly(table.old);
    if (!restored && wasOpen)
        (void)OpenDatabase(); // the restore failed either way; IsDatabaseOpen tells whether the old came back
    return restored;
}
