/*
 * Checks where the program looks for its folders and files, and which of them it creates. All
 * paths hang from one resources folder, beside the executable unless SetResourcesDirForTesting
 * points elsewhere. Asking for the database, backup or config path also creates that folder, with
 * access for the owner only, while bitmaps, locale and help paths are only named.
 */
#include "core/folders.h"

#include "tests/support/tempdir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{
// Points the resources folder at a fresh temporary folder, with the umask the program runs under
// (0), and restores both afterwards.
class FoldersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // With no umask to take bits away, a mode of 0700 can only come from the code under test.
        m_oldMask = umask(0);
        // Neither "app" nor "resources" exists yet, so creating a data folder has to make its
        // parents too. The path has no final slash; the getters add it.
        m_resources = m_dir.File("app/resources");
        SetResourcesDirForTesting(wxString::FromUTF8(m_resources));
    }
    void TearDown() override
    {
        SetResourcesDirForTesting(wxString());
        umask(m_oldMask);
    }

    static std::string Str(const wxString& text) { return text.utf8_string(); }
    static unsigned Mode(const std::string& path)
    {
        struct stat st = {};
        // The failure value has bits outside 07777, so it can never equal a real mode.
        return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
    }

    TempDir m_dir;
    std::string m_resources;
    mode_t m_oldMask = 0;
};
} // namespace

TEST(FoldersBeside, FollowTheExecutablesFolder)
{
    // This test runs without the fixture, so it clears the override itself.
    SetResourcesDirForTesting(wxString());
    // On Linux this link names the running binary, which gives the expected folder independently
    // of GetAppDir.
    const std::string exeDir = fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
    const std::string app = GetAppDir().utf8_string();
    EXPECT_EQ(app, exeDir);
    EXPECT_EQ(GetResourcesDir(), app + "resources/");
    EXPECT_EQ(GetBitmapsDir(), app + "resources/bitmaps/");
    EXPECT_EQ(GetLocaleDir(), app + "resources/locale/");
    EXPECT_EQ(GetHelpFile(), app + "resources/help/help.zip");
}

TEST_F(FoldersTest, PathsFollowTheResourcesFolder)
{
    const std::string res = m_resources + "/";
    EXPECT_EQ(Str(GetResourcesDir()), res);
    EXPECT_EQ(Str(GetDatabaseDir()), res + "database/");
    EXPECT_EQ(Str(GetBackupDir()), res + "backup/");
    EXPECT_EQ(Str(GetBitmapsDir()), res + "bitmaps/");
    EXPECT_EQ(Str(GetLocaleDir()), res + "locale/");
    EXPECT_EQ(Str(GetConfigFile()), res + "config/config");
    EXPECT_EQ(Str(GetViewConfigFile()), res + "config/config");
    EXPECT_EQ(Str(GetHelpFile()), res + "help/help.zip");

    // Only the data folders are created; the shipped ones are not.
    EXPECT_FALSE(fs::exists(res + "bitmaps"));
    EXPECT_FALSE(fs::exists(res + "locale"));
    EXPECT_FALSE(fs::exists(res + "help"));
}

TEST_F(FoldersTest, MissingFoldersAreCreatedPrivate)
{
    for (const char* name : {"database", "backup", "config"})
        ASSERT_FALSE(fs::exists(m_resources + "/" + name));
    // Called for their side effect: each creates its folder, and the returned path is not needed.
    GetDatabaseDir();
    GetBackupDir();
    GetConfigFile();
    for (const std::string& dir : {m_dir.File("app"), m_resources, m_resources + "/database",
                                   m_resources + "/backup", m_resources + "/config"})
    {
        EXPECT_TRUE(fs::is_directory(dir)) << dir;
        EXPECT_EQ(Mode(dir), 0700u) << dir;
    }
}

TEST_F(FoldersTest, DataFoldersAreCheckedOnEveryCall)
{
    GetDatabaseDir();
    GetBackupDir();
    GetConfigFile();
    // The folders vanish while the program runs; the later calls must notice it instead of relying
    // on the first check.
    fs::remove_all(m_resources);

    GetDatabaseDir();
    GetBackupDir();
    EXPECT_TRUE(fs::is_directory(m_resources + "/database"));
    EXPECT_TRUE(fs::is_directory(m_resources + "/backup"));

    GetConfigFile(); // builds its folder only with its cached path
    EXPECT_FALSE(fs::exists(m_resources + "/config"));
    // Names the same file as GetConfigFile but checks the folder on each call, so it brings
    // "config" back.
    GetViewConfigFile();
    EXPECT_TRUE(fs::is_directory(m_resources + "/config"));
}

TEST_F(FoldersTest, FolderThatCannotBeMadeIsNotReported)
{
    // A regular file stands where a parent folder is needed, so creating "database" below it must
    // fail. The getter still returns the path, so its callers cannot take a returned path as proof
    // that the folder exists.
    std::ofstream(m_dir.File("file")) << "x";
    SetResourcesDirForTesting(wxString::FromUTF8(m_dir.File("file")) + "/");
    EXPECT_EQ(Str(GetDatabaseDir()), m_dir.File("file") + "/database/");
    EXPECT_FALSE(fs::exists(m_dir.File("file") + "/database"));
}

TEST_F(FoldersTest, SeamResetReturnsToTheExecutablesFolder)
{
    EXPECT_EQ(Str(GetResourcesDir()), m_resources + "/");
    SetResourcesDirForTesting(wxString());
    EXPECT_EQ(GetResourcesDir(), GetAppDir() + "resources/");
}

TEST_F(FoldersTest, HelpBookOfALanguageFallsBackToTheRussianBook)
{
    const std::string res = m_resources + "/";
    fs::create_directories(res + "help/de_DE");
    std::ofstream(res + "help/de_DE/help.zip") << "zip";
    fs::create_directories(res + "help/fr_FR"); // a folder without its book

    EXPECT_EQ(Str(GetHelpFileFor("de_DE")), res + "help/de_DE/help.zip");
    // The choice depends on the book itself: fr_FR has a folder but no help.zip and gets the
    // common book, like codes without a folder.
    for (const char* lang : {"fr_FR", "en_GB", "ru_RU", ""})
        EXPECT_EQ(Str(GetHelpFileFor(lang)), res + "help/help.zip") << lang;
}
