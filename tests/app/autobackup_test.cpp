// The start-up backup: one verified archive a day, named after the local day, and only the last seven
// dated archives of the backup folder in name order kept.
#include "app/autobackup.h"
#include "core/folders.h"
#include "dbengine/database.h"
#include "tests/support/database_fixture.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <sys/stat.h>

namespace
{
// Runs MakeAutoBackup on the test database and a scratch folder, then inspects that folder by file
// name and by content. Touch plants files before a run, and Names reads back what
// ListAutoBackupArchives counts as an archive. The moment of each backup is passed in through Day,
// so no result depends on the clock.
class AutoBackupTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        // A fatal failure inside a called function only leaves that function; the macro makes
        // SetUp return as well.
        ASSERT_NO_FATAL_FAILURE(DatabaseTest::SetUp());
        // The trailing slash matters, because Touch and the tests append bare file names to this
        // path.
        m_backup = wxString::FromUTF8(m_dir.File("backup/"));
    }

    void Touch(const wxString& name, const char* content = "x") const
    {
        wxFileName::Mkdir(m_backup, 0700, wxPATH_MKDIR_FULL);
        wxFFile file(m_backup + name, "w");
        ASSERT_TRUE(file.IsOpened());
        file.Write(content, strlen(content));
    }

    // An unopened file and a short read both give an empty string, so a caller comparing contents
    // must first establish that the file exists.
    static std::string Bytes(const wxString& path)
    {
        wxFFile file(path, "rb");
        std::string bytes(file.IsOpened() ? static_cast<size_t>(file.Length()) : 0, '\0');
        if (!bytes.empty() && file.Read(&bytes[0], bytes.size()) != bytes.size())
            bytes.clear();
        return bytes;
    }

    wxArrayString Names() const
    {
        wxArrayString names;
        // The listing's order is kept, so comparing with Strings checks the order as well as the
        // names.
        for (const wxString& path : ListAutoBackupArchives(m_backup))
            names.Add(wxFileName(path).GetFullName());
        return names;
    }

    static wxDateTime Day(int day, int hour = 12)
    {
        return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), wxDateTime::Mar, 2024,
                          static_cast<wxDateTime::wxDateTime_t>(hour), 0);
    }

    TempDir m_dir;
    wxString m_backup;
};

wxArrayString Strings(std::initializer_list<const char*> items)
{
    wxArrayString out;
    for (const char* item : items)
        out.Add(item);
    return out;
}
} // namespace

TEST(AutoBackupName, IsTheLocalDay)
{
    // One second after midnight and one second before the next must give the same name; a
    // conversion to UTC would move one of them to another day in zones well away from it.
    EXPECT_EQ(GetAutoBackupFileName(wxDateTime(5, wxDateTime::Mar, 2024, 0, 0, 1)), "2024-03-05.zip");
    EXPECT_EQ(GetAutoBackupFileName(wxDateTime(5, wxDateTime::Mar, 2024, 23, 59, 59)), "2024-03-05.zip");
    EXPECT_EQ(GetAutoBackupFileName(wxDateTime(31, wxDateTime::Dec, 1999, 12, 0)), "1999-12-31.zip");
}

TEST_F(AutoBackupTest, EightArchivesAndTheNextDayLeaveTheLastSeven)
{
    for (int day = 1; day <= 8; ++day)
        Touch(wxString::Format("2024-03-%02d.zip", day));
    // The ninth archive makes two too many, so 01 and 02 go and 03 to 09 stay.
    EXPECT_TRUE(MakeAutoBackup(m_backup, Day(9)));
    EXPECT_EQ(Names(), Strings({"2024-03-03.zip", "2024-03-04.zip", "2024-03-05.zip", "2024-03-06.zip",
                                "2024-03-07.zip", "2024-03-08.zip", "2024-03-09.zip"}));
}

TEST_F(AutoBackupTest, TwoStartsOnOneDayMakeOneArchiveAndKeepTheFirst)
{
    ASSERT_TRUE(MakeAutoBackup(m_backup, Day(5, 8)));
    const wxString path = m_backup + "2024-03-05.zip";
    ASSERT_TRUE(wxFileName::FileExists(path));
    const std::string morning = Bytes(path);
    ASSERT_NE(NewAccount(false), nullptr); // the database changes during the day
    EXPECT_TRUE(MakeAutoBackup(m_backup, Day(5, 20)));
    EXPECT_EQ(Names(), Strings({"2024-03-05.zip"}));
    // Equal bytes show that the evening call left the file alone, since a rewritten archive would
    // carry the new account.
    EXPECT_EQ(Bytes(path), morning);
}

// Today's archive that does not verify (a crash or a full disk while it was copied elsewhere, a damaged
// disk) is replaced by a new one that does.
TEST_F(AutoBackupTest, ADamagedArchiveOfTodayIsReplacedByAVerifiedOne)
{
    // Plain text is no zip archive, so the right name alone must not count as today's backup being
    // done.
    Touch("2024-03-05.zip", "first");
    EXPECT_TRUE(MakeAutoBackup(m_backup, Day(5)));
    EXPECT_TRUE(VerifyBackupArchive(m_backup + "2024-03-05.zip"));
}

// Only names of the form YYYY-MM-DD.zip count and are pruned: a user's own archives, hidden files and
// folders are never touched.
TEST_F(AutoBackupTest, OnlyDatedArchivesCountAndArePruned)
{
    for (int day = 1; day <= 7; ++day)
        Touch(wxString::Format("2024-03-%02d.zip", day));
    const char* own[] = {"manual.zip",         "2019-tax-return.zip", "2024-03-1.zip", "2024-03-010.zip",
                         "0000-00-00.zip.txt", ".hidden.zip",         "notes.txt",     "2024-03-0a.zip"};
    for (const char* name : own)
        Touch(name);
    // This folder's name has the dated form and sorts before all the archives, so pruning by name
    // alone would pick it first.
    wxFileName::Mkdir(m_backup + "2000-01-01.zip", 0700);
    EXPECT_TRUE(MakeAutoBackup(m_backup, Day(9)));
    EXPECT_EQ(Names(), Strings({"2024-03-02.zip", "2024-03-03.zip", "2024-03-04.zip", "2024-03-05.zip",
                                "2024-03-06.zip", "2024-03-07.zip", "2024-03-09.zip"}));
    for (const char* name : own)
        EXPECT_TRUE(wxFileName::FileExists(m_backup + name)) << name;
    EXPECT_TRUE(wxFileName::DirExists(m_backup + "2000-01-01.zip"));
    EXPECT_TRUE(IsAutoBackupFileName("1999-12-31.zip"));
    EXPECT_FALSE(IsAutoBackupFileName("1999-12-31.ZIP"));
}

TEST_F(AutoBackupTest, AMissingFolderIsCreatedPrivate)
{
    // Unlike m_backup, this path has no trailing separator, so MakeAutoBackup has to add one
    // itself.
    const wxString folder = wxString::FromUTF8(m_dir.File("nested/backup"));
    ASSERT_TRUE(MakeAutoBackup(folder, Day(5)));
    EXPECT_TRUE(wxFileName::FileExists(folder + "/2024-03-05.zip"));
    struct stat st;
    ASSERT_EQ(stat(folder.fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(AutoBackupTest, AFailedBackupLeavesNoArchiveAndIsReported)
{
    CloseDatabase();
    ASSERT_TRUE(wxRemoveFile(GetDatabaseDir() + "bill.table"));
    ASSERT_TRUE(OpenDatabase()); // recreates bill.table
    // Removed only after the open, so the backup meets an open database with one table file gone
    // from disk.
    ASSERT_TRUE(wxRemoveFile(GetDatabaseDir() + "money.table"));
    EXPECT_FALSE(MakeAutoBackup(m_backup, Day(5)));
    EXPECT_TRUE(Names().empty());
}
