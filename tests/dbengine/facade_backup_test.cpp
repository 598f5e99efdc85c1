// Backup archives: content checked with an independent zip reader, a failed backup leaves nothing behind,
// and a backup restores the records it holds.
#include "tests/dbengine/facade_archive.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace
{
// Prints the comment, then "name size" per entry in archive order, and fails on a damaged entry;
// extracts everything into the folder given after the archive.
const char kListAndExtract[] = "import sys, zipfile\n"
                               "z = zipfile.ZipFile(sys.argv[1])\n"
                               "assert z.testzip() is None\n"
                               "print(z.comment.decode())\n"
                               "for i in z.infolist(): print(i.filename, i.file_size, i.compress_type)\n"
                               "z.extractall(sys.argv[1] + \".out\")\n";

std::vector<wxString> FilesIn(const wxString& folder)
{
    std::vector<wxString> names;
    for (const auto& file : SnapshotFolder(folder))
        names.push_back(wxString::FromUTF8(file.first.c_str()));
    return names;
}
} // namespace

class BackupTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        if (access(kPython, X_OK) != 0)
            GTEST_SKIP() << "no " << kPython;
        ASSERT_TRUE(CreateDefaultData());
        m_Out = TempPath("out");
        ASSERT_TRUE(wxMkdir(m_Out));
        m_Out += L"/";
    }

    wxString m_Out;
};

TEST_F(BackupTest, ArchiveOfTheDefaultDatabaseHoldsTheSevenFilesAndTheComment)
{
    const wxString path = m_Out + L"2025-05-10.zip";
    ASSERT_TRUE(BackupDatabase(path));
    const auto [ok, output] = RunPython(kListAndExtract, std::string(path.utf8_str()));
    ASSERT_TRUE(ok) << output;

    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = output.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(output.substr(at, end - at));
    ASSERT_EQ(lines.size(), 8u) << output;
    EXPECT_EQ(lines[0], "bellwig " BELLWIG_PROJECT_VERSION " linux");
    const char* tables[] = {"account.table", "bill.table",  "budget.table",   "event.table",
                            "family.table",  "money.table", "operation.table"};
    for (size_t i = 0; i < 7; ++i)
    {
        const FileBytes live = ReadBytes(DbPath(tables[i]));
        EXPECT_EQ(lines[i + 1],
                  std::string(tables[i]) + " " + std::to_string(live.size()) + " 8"); // deflated
        EXPECT_EQ(ReadBytes(path + L".out/" + tables[i]), live) << tables[i];
    }
    // Only the archive and the extraction folder: no temporary file is left.
    EXPECT_EQ(FilesIn(m_Out), std::vector<wxString>{L"2025-05-10.zip"});
}

TEST_F(BackupTest, AnotherTableFileOfTheFolderGoesIntoTheArchiveToo)
{
    ASSERT_TRUE(WriteBytes(DbPath("notes.table"), FileBytes(5, 'n')));
    ASSERT_TRUE(WriteBytes(DbPath("notes.txt"), FileBytes(5, 't')));
    const wxString path = m_Out + L"more.zip";
    ASSERT_TRUE(BackupDatabase(path));
    const auto [ok, output] = RunPython(kListAndExtract, std::string(path.utf8_str()));
    ASSERT_TRUE(ok) << output;
    EXPECT_NE(output.find("notes.table 5"), std::string::npos) << output;
    EXPECT_EQ(output.find("notes.txt"), std::string::npos) << output;
}

TEST_F(BackupTest, BackupChangeRestoreBringsBackTheBackedUpRecords)
{
    TAccount* wallet = FindAccount(1);
    wallet->CREDIT = 12345;
    ASSERT_TRUE(UpdateAccount(wallet));
    AddOperation(OPER_EXPENSE, Local(2025, 5, 1), 1, 5, 700, 700, L"Хлеб");
    AddOperation(OPER_INCOME, Local(2025, 5, 2), 27, 2, 90000, 90000, L"Аванс");
    const wxString path = m_Out + L"before.zip";
    ASSERT_TRUE(BackupDatabase(path));
    const FolderBytes backedUp = SnapshotFolder(GetDatabaseDir());

    FindAccount(1)->NAME = L"Переименован";
    ASSERT_TRUE(UpdateAccount(FindAccount(1)));
    AddAccount(L"Новый");
    ASSERT_TRUE(DeleteOperation(FindOperation(0)));
    TBudget plan = GetBudget(2025, 5);
    plan.DEPENSE[4] = 500;
    ASSERT_TRUE(SaveBudget(plan));

    ASSERT_TRUE(RestoreDatabase(path));
    EXPECT_TRUE(IsDatabaseOpen());
    EXPECT_EQ(SnapshotFolder(GetDatabaseDir()), backedUp);
    EXPECT_EQ(GetAccountCount(), 3);
    EXPECT_EQ(FindAccount(1)->NAME, L"Кошелёк");
    EXPECT_EQ(FindAccount(1)->CREDIT, 12345);
    ASSERT_EQ(GetOperationCount(), 2);
    EXPECT_EQ(FindOperation(0)->COMMENTS, L"Хлеб");
    EXPECT_EQ(FindOperation(1)->SRCSUM, 90000);
    EXPECT_EQ(GetBudget(2025, 5).UID, -1);
}

TEST_F(BackupTest, AFailedBackupLeavesThePathAndTheFolderAsTheyWere)
{
    EXPECT_FALSE(BackupDatabase(m_Out + L"missing/folder.zip"));
    EXPECT_FALSE(BackupDatabase(wxString()));

    const wxString path = m_Out + L"kept.zip";
    const FileBytes old = {'o', 'l', 'd'};
    ASSERT_TRUE(WriteBytes(path, old));
    ASSERT_TRUE(wxRemoveFile(DbPath("event.table")));
    EXPECT_FALSE(BackupDatabase(path)); // a table of the seven is missing
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(FilesIn(m_Out), std::vector<wxString>{L"kept.zip"});
}

// Writes that fail part-way (the file size limit of the process) make the backup fail, and the previous
// archive at the path survives.
TEST_F(BackupTest, AWriteFailureIsReportedAndReplacesNothing)
{
    const wxString path = m_Out + L"kept.zip";
    const FileBytes old = {'o', 'l', 'd'};
    ASSERT_TRUE(WriteBytes(path, old));
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {512, 512};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(BackupDatabase(path) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the backup reported success";
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(FilesIn(m_Out), std::vector<wxString>{L"kept.zip"});
}

// A write that fails at any byte of the archive (entry data, entry end, central directory), a failed flush
// to disk and a failed rename: each is reported, closes the archive in order (no crash under the
// sanitizers), removes the temporary file and leaves the previous archive at the path byte-identical.
TEST_F(BackupTest, AFailureAtEveryStageOfTheWriteIsReportedAndLeavesNothing)
{
    AddOperation(OPER_EXPENSE, Local(2025, 5, 1), 1, 5, 700, 700, L"Хлеб");
    const wxString sized = m_Out + L"sized.zip";
    ASSERT_TRUE(BackupDatabase(sized));
    const long long size = static_cast<long long>(ReadBytes(sized).size());
    ASSERT_TRUE(wxRemoveFile(sized));
    const wxString path = m_Out + L"kept.zip";
    const FileBytes old = {'o', 'l', 'd'};
    ASSERT_TRUE(WriteBytes(path, old));

    std::vector<TBackupFaults> faults;
    for (long long limit = 0; limit < size; limit += limit < 100 || limit > size - 200 ? 1 : 97)
        faults.push_back({limit, false, false});
    faults.push_back({-1, true, false});
    faults.push_back({-1, false, true});
    for (const TBackupFaults& fault : faults)
    {
        SCOPED_TRACE(testing::Message() << "limit " << fault.writeLimit << " sync " << fault.failSync
                                        << " rename " << fault.failRename);
        SetBackupFaultsForTesting(fault);
        EXPECT_FALSE(BackupDatabase(path));
        SetBackupFaultsForTesting(TBackupFaults());
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(FilesIn(m_Out), std::vector<wxString>{L"kept.zip"});
        if (HasFailure())
            break;
    }
    EXPECT_TRUE(IsDatabaseOpen());
    ASSERT_TRUE(BackupDatabase(path)); // without a fault the same call succeeds
    EXPECT_TRUE(VerifyBackupArchive(path));
}

// The check a restore and the daily backup rely on: a whole archive verifies; one cut short, with a
// damaged byte inside an entry, without a table or made by another program does not.
TEST_F(BackupTest, OnlyAWholeArchiveOfTheSevenTablesVerifies)
{
    const wxString path = m_Out + L"whole.zip";
    ASSERT_TRUE(BackupDatabase(path));
    ASSERT_TRUE(VerifyBackupArchive(path));
    const FileBytes whole = ReadBytes(path);

    std::vector<ArchiveEntry> six = LiveTables();
    six.pop_back();
    std::vector<ArchiveEntry> foreign = LiveTables();
    foreign[0].bytes[0] = 'X'; // no table magic
    struct Case
    {
        const char* what;
        std::function<bool(const wxString&)> make;
    };
    const Case cases[] = {
        {"cut short",
         [&](const wxString& p) { return WriteBytes(p, FileBytes(whole.begin(), whole.end() - 40)); }},
        {"a damaged byte in the first entry",
         [&](const wxString& p)
         {
             FileBytes bytes = whole;
             bytes[60] ^= 0x55;
             return WriteBytes(p, bytes);
         }},
        {"six tables", [&](const wxString& p) { return WriteZip(p, six, L"bellwig 3.1.4 linux"); }},
        {"an entry that is no table",
         [&](const wxString& p) { return WriteZip(p, foreign, L"bellwig 3.1.4 linux"); }},
        {"another program's comment", [&](const wxString& p) { return WriteZip(p, LiveTables(), L"other"); }},
        {"no zip at all", [&](const wxString& p) { return WriteBytes(p, FileBytes(100, 'z')); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString damaged = m_Out + L"damaged.zip";
        ASSERT_TRUE(c.make(damaged));
        EXPECT_FALSE(VerifyBackupArchive(damaged));
    }
}
