// The start-up backup: one archive a day, named after the local day, and only the last seven "*.zip"
// files of the backup folder in name order kept.
#include "app/autobackup.h"
#include "core/folders.h"
#include "dbengine/database.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <sys/stat.h>

namespace
{
class AutoBackupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetResourcesDirForTesting(m_dir.Path());
        ASSERT_TRUE(OpenDatabase());
        m_backup = wxString::FromUTF8(m_dir.File("backup/"));
    }
    void TearDown() override
    {
        CloseDatabase();
        SetResourcesDirForTesting(wxString());
    }

    void Touch(const wxString& name, const char* content = "x") const
    {
        wxFileName::Mkdir(m_backup, 0700, wxPATH_MKDIR_FULL);
        wxFFile file(m_backup + name, "w");
        ASSERT_TRUE(file.IsOpened());
        file.Write(content, strlen(content));
    }

    wxArrayString Names() const
    {
        wxArrayString names;
        for (const wxString& path : ListBackupArchives(m_backup))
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
    EXPECT_EQ(GetAutoBackupFileName(wxDateTime(5, wxDateTime::Mar, 2024, 0, 0, 1)), "2024-03-05.zip");
    EXPECT_EQ(GetAutoBackupFileName(wxDateTime(5, wxDateTime::Mar, 2024, 23, 59, 59)), "2024-03-05.zip");
    EXPECT_EQ(GetAutoBackupFileName(wxDateTime(31, wxDateTime::Dec, 1999, 12, 0)), "1999-12-31.zip");
}

TEST_F(AutoBackupTest, EightArchivesAndTheNextDayLeaveTheLastSeven)
{
    for (int day = 1; day <= 8; ++day)
        Touch(wxString::Format("2024-03-%02d.zip", day));
    EXPECT_TRUE(MakeAutoBackup(m_backup, Day(9)));
    EXPECT_EQ(Names(), Strings({"2024-03-03.zip", "2024-03-04.zip", "2024-03-05.zip", "2024-03-06.zip",
                                "2024-03-07.zip", "2024-03-08.zip", "2024-03-09.zip"}));
}

TEST_F(AutoBackupTest, TwoStartsOnOneDayMakeOneArchiveAndKeepTheFirst)
{
    ASSERT_TRUE(MakeAutoBackup(m_backup, Day(5, 8)));
    const wxString path = m_backup + "2024-03-05.zip";
    ASSERT_TRUE(wxFileName::FileExists(path));
    const wxULongLong size = wxFileName::GetSize(path);
    Touch("2024-03-05.zip", "first"); // stands for the morning's archive
    EXPECT_TRUE(MakeAutoBackup(m_backup, Day(5, 20)));
    EXPECT_EQ(Names(), Strings({"2024-03-05.zip"}));
    EXPECT_EQ(wxFileName::GetSize(path), wxULongLong(5));
    EXPECT_NE(size, wxULongLong(5));
}

TEST_F(AutoBackupTest, EveryZipCountsByNameHiddenFilesAndFoldersDoNot)
{
    for (int day = 1; day <= 7; ++day)
        Touch(wxString::Format("2024-03-%02d.zip", day));
    Touch("manual.zip");
    Touch(".hidden.zip");
    Touch("notes.txt");
    wxFileName::Mkdir(m_backup + "old.zip", 0700);
    EXPECT_TRUE(MakeAutoBackup(m_backup, Day(9)));
    EXPECT_EQ(Names(), Strings({"2024-03-03.zip", "2024-03-04.zip", "2024-03-05.zip", "2024-03-06.zip",
                                "2024-03-07.zip", "2024-03-09.zip", "manual.zip"}));
    EXPECT_TRUE(wxFileName::FileExists(m_backup + ".hidden.zip"));
    EXPECT_TRUE(wxFileName::FileExists(m_backup + "notes.txt"));
    EXPECT_TRUE(wxFileName::DirExists(m_backup + "old.zip"));
}

TEST_F(AutoBackupTest, AMissingFolderIsCreatedPrivate)
{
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
    ASSERT_TRUE(wxRemoveFile(GetDatabaseDir() + "money.table"));
    EXPECT_FALSE(MakeAutoBackup(m_backup, Day(5)));
    EXPECT_TRUE(Names().empty());
}
