// Restore verifies the whole archive before it touches a live file; a refused or failed restore leaves
// the live files byte-identical and the database open.
#include "tests/dbengine/facade_archive.h"

#include <wx/filename.h>

#include <fstream>
#include <memory>

namespace
{
const wxString kComment = L"bellwig 3.1.4 linux";

std::vector<ArchiveEntry> Without(std::vector<ArchiveEntry> entries, const std::string& name)
{
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i].name == name)
        {
            entries.erase(entries.begin() + static_cast<long>(i));
            break;
        }
    }
    return entries;
}

std::vector<ArchiveEntry> Renamed(std::vector<ArchiveEntry> entries, const std::string& from,
                                  const std::string& to)
{
    for (ArchiveEntry& entry : entries)
    {
        if (entry.name == from)
            entry.name = to;
    }
    return entries;
}

std::vector<ArchiveEntry> Replaced(std::vector<ArchiveEntry> entries, const std::string& name,
                                   const FileBytes& bytes)
{
    for (ArchiveEntry& entry : entries)
    {
        if (entry.name == name)
            entry.bytes = bytes;
    }
    return entries;
}

// A table file with the magic and a header the engine refuses (a negative column count).
FileBytes BrokenHeader()
{
    FileBytes bytes = {'D', 'S', 'T', 'A', 'B', 'L', 'E', 0, 'd', 0};
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<char>(0xFF));
    return bytes;
}

// Flips one byte inside the stored data of `entry` in the archive file, leaving its recorded CRC.
bool DamageEntryData(const wxString& path, const FileBytes& entry)
{
    FileBytes zip = ReadBytes(path);
    const auto at = std::search(zip.begin(), zip.end(), entry.begin(), entry.end());
    if (at == zip.end())
        return false;
    *(at + static_cast<long>(entry.size() / 2)) ^= 0x5A;
    return WriteBytes(path, zip);
}

// Rewrites the archive with the local and the central header of `name` declaring `size` bytes of
// uncompressed data (in Zip64 fields past 4 GiB); every entry's data and the comment are copied as they
// are.
bool DeclareSize(const wxString& path, const std::string& name, wxFileOffset size)
{
    const wxString copy = path + L".declared";
    bool found = false;
    {
        wxFileInputStream in(path);
        wxZipInputStream zipIn(in, wxConvUTF8);
        wxFileOutputStream out(copy);
        wxZipOutputStream zipOut(out, -1, wxConvUTF8);
        zipOut.CopyArchiveMetaData(zipIn);
        for (std::unique_ptr<wxZipEntry> entry(zipIn.GetNextEntry()); entry;
             entry.reset(zipIn.GetNextEntry()))
        {
            if (entry->GetName(wxPATH_UNIX) == wxString::FromUTF8(name.c_str()))
            {
                entry->SetSize(size);
                found = true;
            }
            if (!zipOut.CopyEntry(entry.release(), zipIn))
                return false;
        }
        if (!zipOut.Close() || !out.Close())
            return false;
    }
    return found && wxRenameFile(copy, path);
}

// The bytes this process has handed to the system's write calls so far; -1 when the system does not say.
long long BytesWritten()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "wchar:")
            return value;
    return -1;
}
} // namespace

class RestoreTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        ASSERT_TRUE(CreateDefaultData());
        AddOperation(OPER_EXPENSE, Local(2025, 5, 1), 1, 5, 700, 700, L"Хлеб");
        m_Live = SnapshotFolder(GetDatabaseDir());
        m_Parent = SnapshotFolder(GetResourcesDir());
        ASSERT_TRUE(wxMkdir(TempPath("archives")));
    }

    // A path outside the resources folder's own files.
    wxString ArchivePath(const char* name) const { return TempPath("archives") + L"/" + name; }

    // The live files are byte-identical, nothing else appeared, and the database is open with its records.
    void ExpectUntouched()
    {
        EXPECT_EQ(SnapshotFolder(GetDatabaseDir()), m_Live);
        EXPECT_EQ(SnapshotFolder(GetResourcesDir()), m_Parent);
        ASSERT_TRUE(IsDatabaseOpen());
        EXPECT_EQ(GetAccountCount(), 3);
        ASSERT_EQ(GetOperationCount(), 1);
        EXPECT_EQ(FindOperation(0)->COMMENTS, L"Хлеб");
    }

    FolderBytes m_Live;
    FolderBytes m_Parent;
};

TEST_F(RestoreTest, RefusedArchivesChangeNothing)
{
    const std::vector<ArchiveEntry> good = LiveTables();
    std::vector<ArchiveEntry> duplicate = good;
    duplicate.push_back(good[0]);
    struct Case
    {
        const char* what;
        std::vector<ArchiveEntry> entries;
        wxString comment;
    };
    const Case cases[] = {
        {"foreign comment", good, L"made by another program"},
        {"no comment", good, wxString()},
        {"case of a name", Renamed(good, "account.table", "Account.table"), kComment},
        {"folder before a name", Renamed(good, "account.table", "x/account.table"), kComment},
        {"parent folder", Renamed(good, "account.table", "../account.table"), kComment},
        {"duplicate entry", duplicate, kComment},
        {"missing entry", Without(good, "budget.table"), kComment},
        {"not a table", Replaced(good, "operation.table", FileBytes(300, 'x')), kComment},
        {"empty entry", Replaced(good, "money.table", FileBytes()), kComment},
        {"magic with a refused header", Replaced(good, "event.table", BrokenHeader()), kComment},
        {"no entries", {}, kComment},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString path = ArchivePath("case.zip");
        ASSERT_TRUE(WriteZip(path, c.entries, c.comment));
        EXPECT_FALSE(RestoreDatabase(path));
        ExpectUntouched();
    }
}

TEST_F(RestoreTest, DamagedFilesChangeNothing)
{
    const wxString path = ArchivePath("good.zip");
    const std::vector<ArchiveEntry> good = LiveTables();
    ASSERT_TRUE(WriteZip(path, good, kComment));
    const FileBytes archive = ReadBytes(path);

    ASSERT_TRUE(DamageEntryData(path, good[1].bytes)); // bill.table: a CRC error
    EXPECT_FALSE(RestoreDatabase(path));
    ExpectUntouched();

    for (size_t cut : {archive.size() / 2, archive.size() - 10})
    {
        ASSERT_TRUE(WriteBytes(path, FileBytes(archive.begin(), archive.begin() + static_cast<long>(cut))));
        EXPECT_FALSE(RestoreDatabase(path)) << cut;
        ExpectUntouched();
    }
    const std::pair<const char*, wxFileOffset> declared[] = {
        {"more than the entry holds", 0xF0000000},
        {"beyond any table file", TDSTable::kMaxFileLength + 1},
    };
    for (const auto& [what, size] : declared)
    {
        SCOPED_TRACE(what);
        ASSERT_TRUE(WriteZip(path, good, kComment));
        ASSERT_TRUE(DeclareSize(path, "operation.table", size));
        EXPECT_FALSE(RestoreDatabase(path));
        ExpectUntouched();
    }

    ASSERT_TRUE(WriteBytes(path, FileBytes(5000, 'z')));
    EXPECT_FALSE(RestoreDatabase(path));
    EXPECT_FALSE(RestoreDatabase(ArchivePath("nothing-here.zip")));
    ExpectUntouched();
}

// An entry that inflates to far more than it declares is refused once it passes its declared size:
// what it holds beyond that is never written.
TEST_F(RestoreTest, NothingBeyondAnEntrysDeclaredSizeIsWritten)
{
    const wxString source = TempPath("source") + L"/";
    ASSERT_TRUE(wxMkdir(source));
    for (const ArchiveEntry& table : LiveTables())
        ASSERT_TRUE(WriteBytes(source + wxString::FromUTF8(table.name.c_str()), table.bytes));
    const size_t padding = 64 << 20;
    FileBytes padded = ReadBytes(DbPath("operation.table"));
    const wxFileOffset tableSize = static_cast<wxFileOffset>(padded.size());
    padded.resize(padded.size() + padding);
    ASSERT_TRUE(WriteBytes(source + L"operation.table", padded));
    const wxString path = ArchivePath("padded.zip");
    ASSERT_TRUE(BackupDatabaseFiles(source, path, TBackupProgress())); // deflated: 64 MiB in little space
    ASSERT_TRUE(DeclareSize(path, "operation.table", tableSize));

    const long long before = BytesWritten();
    ASSERT_GE(before, 0) << "no /proc/self/io";
    EXPECT_FALSE(RestoreDatabase(path));
    EXPECT_LT(BytesWritten() - before, static_cast<long long>(padding / 8));
    ExpectUntouched();
}

// Entries that are not the seven tables are passed over, whatever their names: nothing is written
// outside the seven live files.
TEST_F(RestoreTest, OtherEntriesArePassedOverAndAnEditedCommentIsAccepted)
{
    std::vector<ArchiveEntry> entries = LiveTables();
    entries.push_back({"extra.table", FileBytes(40, 'e')});
    entries.push_back({"../evil.table", FileBytes(40, 'v')});
    entries.push_back({"sub/account.table", FileBytes(40, 'a')});
    const wxString path = ArchivePath("edited.zip");
    ASSERT_TRUE(WriteZip(path, entries, L"my copy: bellwig 3.1.4 linux, kept by hand"));

    AddAccount(L"После копии");
    ASSERT_TRUE(RestoreDatabase(path));
    EXPECT_EQ(SnapshotFolder(GetDatabaseDir()), m_Live);
    EXPECT_EQ(SnapshotFolder(GetResourcesDir()), m_Parent);
    EXPECT_EQ(GetAccountCount(), 3);
}

TEST_F(RestoreTest, RestoreOpensAClosedDatabase)
{
    const wxString path = ArchivePath("copy.zip");
    ASSERT_TRUE(BackupDatabase(path));
    CloseDatabase();
    ASSERT_TRUE(RestoreDatabase(path));
    EXPECT_TRUE(IsDatabaseOpen());
    ExpectUntouched();

    CloseDatabase();
    ASSERT_TRUE(WriteZip(path, {}, kComment));
    EXPECT_FALSE(RestoreDatabase(path));
    EXPECT_FALSE(IsDatabaseOpen()); // a refused restore leaves a closed database closed
}

// An account file that the engine opens but the accounts table cannot bring up to date: the files are
// swapped, the reopening fails, and the old files and the old database come back.
TEST_F(RestoreTest, AFailedReopeningPutsTheOldFilesBack)
{
    const wxString odd = ArchivePath("odd.table");
    {
        TDSTable table;
        ASSERT_TRUE(table.Create(odd));
        ASSERT_TRUE(table.Open());
        ASSERT_TRUE(table.AddField(L"JUNK", FT_BYTES, TDSTable::kMaxRecordLength - 2));
        table.Close();
    }
    const wxString path = ArchivePath("odd.zip");
    ASSERT_TRUE(WriteZip(path, Replaced(LiveTables(), "account.table", ReadBytes(odd)), kComment));
    EXPECT_FALSE(RestoreDatabase(path));
    ExpectUntouched();
}
