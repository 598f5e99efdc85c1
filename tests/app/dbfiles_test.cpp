// The shell's handling of the table files: naming the damaged one, and clearing that never leaves
// half a database.
#include "app/dbfiles.h"
#include "core/folders.h"
#include "dbengine/database.h"
#include "dbengine/dstable/dstable_transaction.h"
#include "tests/support/database_fixture.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <map>
#include <string>

namespace
{
// Checks the handling of table files on disk by comparing their bytes before and after an
// operation. Tests that damage a file close the database, rewrite some bytes, then expect opening
// to fail, the file to be named and the folder to stay as it was. Clearing is tested both when it
// succeeds and when a blocked rename must bring every table back. Snapshots are compared as maps
// from file name to content, and a file that cannot be opened reads as empty.
std::string ReadFile(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes;
    if (!file.IsOpened())
        return bytes;
    bytes.resize(static_cast<size_t>(file.Length()));
    if (!bytes.empty())
        file.Read(&bytes[0], bytes.size());
    return bytes;
}

// The folder's files, without the engine's journal (invalid between changes).
std::map<std::string, std::string> Snapshot(const wxString& folder)
{
    std::map<std::string, std::string> files;
    wxDir dir(folder);
    wxString name;
    // Hidden files are included so that leftovers show up, while subfolders are not. The folder
    // must end with a separator, as names are simply appended to it.
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        if (name != TDSTransaction::kJournalName)
            files[name.ToStdString()] = ReadFile(folder + name);
    return files;
}

class DbFilesTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone; this wrapper stops
        // here as well.
        ASSERT_NO_FATAL_FAILURE(DatabaseTest::SetUp());
        ASSERT_TRUE(CreateDefaultData());
        m_db = GetDatabaseDir();
    }

    wxString m_db;
};
} // namespace

TEST_F(DbFilesTest, TheDamagedFileIsNamedAndLeftAsItWas)
{
    EXPECT_EQ(FindDamagedTableFile(), "");
    CloseDatabase();
    const wxString path = m_db + "operation.table";
    std::string bytes = ReadFile(path);
    // Seven bytes replace seven, so the file keeps its length and just its beginning is wrong.
    bytes.replace(0, 7, "DAMAGED");
    {
        wxFFile file(path, "wb");
        file.Write(bytes.data(), bytes.size());
    }
    // Taken after the damage, so an equal snapshot later shows that the failed opening neither
    // repaired nor rewrote anything.
    const auto before = Snapshot(m_db);
    ASSERT_FALSE(OpenDatabase());
    EXPECT_EQ(FindDamagedTableFile(), path);
    EXPECT_EQ(Snapshot(m_db), before);
}

namespace
{
// The descriptor of the column `column` in a table file's bytes (header 18 bytes, descriptors 36).
size_t DescriptorOf(const std::string& bytes, const std::string& column)
{
    // Descriptors start at 18, 54, 90 and so on, and the bound keeps a whole one inside the data.
    // The name begins 12 bytes in and is read up to its zero byte.
    for (size_t at = 18; at + 36 <= bytes.size(); at += 36)
        if (std::string(bytes.c_str() + at + 12) == column)
            return at;
    ADD_FAILURE() << "no column " << column;
    return 0;
}
} // namespace

TEST_F(DbFilesTest, AFileWithADamagedColumnNameOrTypeIsNamedAndLeftAsItWas)
{
    CloseDatabase();
    struct Change
    {
        const char* file;
        const char* column;
        // Offset inside the descriptor: 12 + 3 is the fourth letter of the name, 0 is the type.
        size_t byte;
        char value;
    } const changes[] = {
        {"event.table", "NEXT", 12 + 3, 'X'},    // NEXX
        {"family.table", "PASSWD", 12 + 5, 'X'}, // PASSWX
        {"event.table", "TYPE", 0, 9},           // an unknown type
        {"budget.table", "ARTICLE", 0, 9},
    };
    for (const Change& change : changes)
    {
        const wxString path = m_db + change.file;
        const std::string original = ReadFile(path);
        std::string bytes = original;
        bytes[DescriptorOf(bytes, change.column) + change.byte] = change.value;
        {
            wxFFile file(path, "wb");
            file.Write(bytes.data(), bytes.size());
        }
        const auto before = Snapshot(m_db);
        EXPECT_FALSE(OpenDatabase()) << change.file << " " << change.column;
        EXPECT_EQ(FindDamagedTableFile(), path) << change.column;
        EXPECT_EQ(Snapshot(m_db), before) << change.file << " " << change.column;
        // The temporary file closes at the end of the statement, so the original is back on disk
        // before the next case and each case has a single damaged file.
        wxFFile(path, "wb").Write(original.data(), original.size());
    }
    // Opening works again, so the changed bytes alone caused the failures.
    EXPECT_TRUE(OpenDatabase());
}

TEST_F(DbFilesTest, ClearingLeavesOnlyTheRootRowsAndNoOldFiles)
{
    ASSERT_GT(GetAccountCount(), 1);
    wxString problem;
    ASSERT_EQ(ClearDatabaseFiles(problem), CLEAR_DONE) << problem;
    // Clearing leaves the database open, ready for use.
    ASSERT_TRUE(IsDatabaseOpen());
    EXPECT_EQ(GetAccountCount(), 1);
    EXPECT_EQ(GetBillCount(), 1);
    EXPECT_EQ(GetOperationCount(), 0);
    EXPECT_EQ(GetUserCount(), 1);
    for (const auto& file : Snapshot(m_db))
        EXPECT_EQ(file.first.find(".cleared"), std::string::npos) << file.first;
    // One file per table; anything moved aside and forgotten would raise the count.
    EXPECT_EQ(Snapshot(m_db).size(), 7u);
}

TEST_F(DbFilesTest, AFileThatCannotBeMovedKeepsTheWholeOldDatabase)
{
    const int accounts = GetAccountCount();
    // A folder in the way makes the rename of family.table fail after four tables were moved.
    ASSERT_TRUE(wxFileName::Mkdir(m_db + "family.table.cleared/inside", 0700, wxPATH_MKDIR_FULL));
    // Closed for the snapshot and again before the last comparison, so both show the files in the
    // same state.
    CloseDatabase();
    const auto before = Snapshot(m_db);
    ASSERT_TRUE(OpenDatabase());

    wxString problem;
    EXPECT_EQ(ClearDatabaseFiles(problem), CLEAR_KEPT);
    // Names the table that could not be moved, not the folder in its way.
    EXPECT_EQ(problem, m_db + "family.table");
    ASSERT_TRUE(IsDatabaseOpen());
    EXPECT_EQ(GetAccountCount(), accounts);
    CloseDatabase();
    // Equal contents show that the tables already moved were put back.
    EXPECT_EQ(Snapshot(m_db), before);
}
