// Start-up removes the program's own leftover temporary files, recognised by the exact form of their
// names, and nothing else.
#include "app/leftovers.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Fills a temporary folder with files, a symbolic link and two folders, calls RemoveLeftoverFiles
// once, then checks what is left on disk and how many removals it reported. One table drives both
// the creation of the files and the check, so another name form needs just one more row.
void Touch(const std::string& path)
{
    std::ofstream(path) << "x";
}
} // namespace

TEST(Leftovers, OnlyTheProgramsOwnTemporariesGo)
{
    TempDir dir;
    // The folders end in a slash because file names are appended to them directly.
    const std::string res = dir.Path() + "/", db = res + "database/", backup = res + "backup/";
    ASSERT_EQ(mkdir(db.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(backup.c_str(), 0700), 0);
    struct Case
    {
        std::string path;
        bool removed;
    };
    const Case cases[] = {
        {db + "account.table.rewrite-Ab3dE9", true},
        {db + ".operation.table.restore-x1Y2z3", true},
        {db + ".operation.table.restore-x1Y2z3.rewrite-000000", true},
        {backup + ".2024-03-09.zip.part-QwErTy", true},
        {db + "account.table", false},
        {db + "account.table.before-upgrade", false},
        {db + "account.table.restore-old", false},
        {db + "account.table.cleared", false},
        {db + "notes.table.rewrite-Ab3dE9", false},   // not one of the seven
        {db + "account.table.rewrite-Ab3dE", false},  // five characters
        {db + "account.table.rewrite-Ab3d_9", false}, // not a letter or digit
        {backup + "2024-03-09.zip", false},
        {backup + ".2024-03-09.zip.part-QwErTy.txt", false},
        {backup + ".my-archive.zip.part-QwErTy", false},
        {res + "account.table.rewrite-Ab3dE9", false}, // not in the database folder
    };
    for (const Case& c : cases)
        Touch(c.path);
    // The name fits the pattern, with six letters at its end, so only being a link spares it. Its
    // target is never created.
    ASSERT_EQ(symlink((res + "elsewhere").c_str(), (db + "bill.table.rewrite-LinkIt").c_str()), 0);
    const std::string unfinished = res + "database.new-a1B2c3";
    ASSERT_EQ(mkdir(unfinished.c_str(), 0700), 0);
    // Makes the folder non-empty, so its removal has to take the contents along.
    Touch(unfinished + "/account.table");
    const std::string ownFolder = res + "database.new-mine";
    ASSERT_EQ(mkdir(ownFolder.c_str(), 0700), 0);

    const wxArrayString removed = RemoveLeftoverFiles(
        wxString::FromUTF8(res.c_str()), wxString::FromUTF8(db.c_str()), wxString::FromUTF8(backup.c_str()));
    // Four rows are marked for removal, so five entries are expected; the file inside the folder
    // is not counted by itself.
    size_t expected = 1; // the unfinished folder
    for (const Case& c : cases)
    {
        // Existing and removed must be opposites, which covers both kinds of row.
        EXPECT_NE(access(c.path.c_str(), F_OK) == 0, c.removed) << c.path;
        expected += c.removed ? 1 : 0;
    }
    EXPECT_EQ(removed.size(), expected);
    struct stat st;
    // lstat looks at the link itself; access would follow it to the missing target and fail.
    EXPECT_EQ(lstat((db + "bill.table.rewrite-LinkIt").c_str(), &st), 0); // a link is no temporary
    EXPECT_NE(access(unfinished.c_str(), F_OK), 0);
    EXPECT_EQ(access(ownFolder.c_str(), F_OK), 0);
}
