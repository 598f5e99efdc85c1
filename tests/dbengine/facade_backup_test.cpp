// Backup archives: content checked with an independent zip reader, a failed backup leaves nothing behind,
// and a backup restores the records it holds.
#include "tests/dbengine/facade_archive.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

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
    EXPECT_EQ(lines[0], "bellwig 3.1.4 linux");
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
