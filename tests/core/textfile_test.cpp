// The safe write of the files a user saves: through symbolic links to their target, never over a
// read-only file, nothing but the old file after a full disk at any point, the user's umask for a new
// file.
#include "core/textfile.h"

#include "tests/support/full_disk.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// The umask this test program started with, read before any test narrows it.
const mode_t kStartUmask = []
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}();

class TextFileTest : public testing::Test
{
protected:
    void TearDown() override { SetTextFileWriteFailureForTesting(false); }

    wxString Path(const std::string& name) const { return wxString::FromUTF8(m_Dir.File(name).c_str()); }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(m_Dir.File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_Dir.File(name), std::ios::binary) << text;
    }
    void Link(const std::string& name, const std::string& target) const
    {
        ASSERT_EQ(::symlink(target.c_str(), m_Dir.File(name).c_str()), 0) << name;
    }
    bool IsLink(const std::string& name) const { return fs::is_symlink(m_Dir.File(name)); }
    // Every name in the folder and its subfolders, relative to it.
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_Dir.Path()))
            names.insert(entry.path().lexically_relative(m_Dir.Path()).string());
        return names;
    }
    unsigned Mode(const std::string& name) const
    {
        struct stat info = {};
        return ::stat(m_Dir.File(name).c_str(), &info) == 0 ? (info.st_mode & 07777) : 0xFFFF;
    }

    TempDir m_Dir;
};
} // namespace

TEST_F(TextFileTest, ASaveOntoALinkReplacesItsTargetAndTheLinkStays)
{
    fs::create_directories(m_Dir.File("docs/sub"));
    Write("docs/report.html", "old");
    Link("relative.html", "docs/report.html");
    Link("docs/sub/chain.html", "../../relative.html"); // a link to a link
    Link("absolute.html", m_Dir.File("docs/report.html"));
    Link("dangling.html", "docs/new.html");
    const std::set<std::string> before = Files();
    for (const char* name : {"relative.html", "docs/sub/chain.html", "absolute.html"})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(ReplaceTextFile(Path(name), wxString::FromUTF8(name)));
        EXPECT_TRUE(IsLink(name));
        EXPECT_EQ(Read("docs/report.html"), name);
        EXPECT_EQ(Files(), before);
    }
    // A link to a file not there yet makes the file; the link stays.
    ASSERT_TRUE(ReplaceTextFile(Path("dangling.html"), "new"));
    EXPECT_TRUE(IsLink("dangling.html"));
    EXPECT_EQ(Read("docs/new.html"), "new");

    // A loop of links names no file: refused, the links as they were.
    Link("loop-a", "loop-b");
    Link("loop-b", "loop-a");
    EXPECT_FALSE(ReplaceTextFile(Path("loop-a"), "new"));
    EXPECT_TRUE(IsLink("loop-a"));
    EXPECT_TRUE(IsLink("loop-b"));
}

TEST_F(TextFileTest, AReadOnlyFileIsRefusedAndKept)
{
    Write("report.html", "old");
    ASSERT_EQ(::chmod(m_Dir.File("report.html").c_str(), 0444), 0);
    Link("link.html", "report.html");
    for (const char* name : {"report.html", "link.html"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ReplaceTextFile(Path(name), "new"));
        EXPECT_EQ(Read("report.html"), "old");
        EXPECT_EQ(Mode("report.html"), 0444u);
        EXPECT_EQ(Files(), (std::set<std::string>{"link.html", "report.html"}));
    }
}

TEST_F(TextFileTest, AFullDiskAtAnyPointKeepsTheOldFile)
{
    Write("report.html", "old report");
    const std::string text(200 * 1024, 'x');
    for (rlim_t room : {rlim_t(0), rlim_t(1), rlim_t(8192), rlim_t(64 * 1024), rlim_t(text.size() - 1)})
    {
        SCOPED_TRACE(room);
        bool saved = true;
        {
            FullDiskAfter full(room);
            saved = ReplaceTextFile(Path("report.html"), text);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(Read("report.html"), "old report");
        EXPECT_EQ(Files(), std::set<std::string>{"report.html"});
    }
    ASSERT_TRUE(ReplaceTextFile(Path("report.html"), text));
    EXPECT_EQ(Read("report.html"), text);
}

TEST_F(TextFileTest, ANewFileGetsTheUsersUmaskAnOldOneKeepsItsRights)
{
    Write("old.html", "old");
    ASSERT_EQ(::chmod(m_Dir.File("old.html").c_str(), 0640), 0);
    const mode_t previous = ::umask(077); // as the program narrows it for its own files
    const bool savedNew = ReplaceTextFile(Path("new.html"), "new");
    const bool savedOld = ReplaceTextFile(Path("old.html"), "new");
    ::umask(previous);
    ASSERT_TRUE(savedNew);
    ASSERT_TRUE(savedOld);
    EXPECT_EQ(Mode("new.html"), 0666u & ~kStartUmask);
    EXPECT_EQ(Mode("old.html"), 0640u);
}
