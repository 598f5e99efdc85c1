// Restore verifies the whole archive before it touches a live file; a refused or failed restore leaves
// the live files byte-identical and the database open.
#include "tests/dbengine/facade_archive.h"

#include <wx/filename.h>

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

// Makes the local and the central header of `name` declare `size` bytes of uncompressed data.
bool DeclareSize(const wxString& path, const std::string& name, uint32_t size)
{
    FileBytes zip = ReadBytes(path);
    int patched = 0;
    for (auto at = zip.begin(); (at = std::search(at, zip.end(), name.begin(), name.end())) != zip.end();
         ++at)
    {
        const long offset = at - zip.begin();
        const bool local =
            offset >= 30 && zip[offset - 30] == 'P' && zip[offset - 29] == 'K' && zip[offset - 28] == 3;
        const bool central =
            offset >= 46 && zip[offset - 46] == 'P' && zip[offset - 45] == 'K' && zip[offset - 44] == 1;
        const long field = local ? offset - 30 + 22 : (central ? offset - 46 + 24 : -1);
        if (field < 0)
            continue;
        for (int i = 0; i < 4; ++i)
            zip[field + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        ++patched;
    }
    return patched == 2 && WriteBytes(path, zip);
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
    ASSERT_TRUE(WriteZip(path, good, kComment));
    ASSERT_TRUE(DeclareSize(path, "operation.table", 0xF0000000u)); // beyond the size bound
    EXPECT_FALSE(RestoreDatabase(path));
    ExpectUntouched();

    ASSERT_TRUE(WriteBytes(path, FileBytes(5000, 'z')));
    EXPECT_FALSE(RestoreDatabase(path));
    EXPECT_FALSE(RestoreDatabase(ArchivePath("nothing-here.zip")));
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
