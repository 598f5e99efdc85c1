// Saving a schedule file: the whole text or nothing, the old file kept on a failure.
#include "tools/calc/schedulefile.h"

#include "core/textfile.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>

namespace
{
// Runs SaveScheduleFile against real files in a temporary directory and looks at what is left on
// disk. Each test gets a new fixture and so a new directory, which lets Files() be compared with
// the full list of names expected. Write failures come from a process-wide switch, which TearDown
// turns off even when an assertion ended the test early.
class ScheduleFileTest : public testing::Test
{
protected:
    void TearDown() override { SetTextFileWriteFailureForTesting(false); }

    wxString Path(const char* name) const { return wxString::FromUTF8(m_Dir.File(name).c_str()); }
    // Lists everything in the directory, so a temporary file left behind by a save shows up as an
    // extra name.
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_Dir.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }
    // Reads raw bytes. A missing file reads as empty, so a check for "" needs another one that the
    // file exists.
    std::string Read(const char* name) const
    {
        std::ifstream in(m_Dir.File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Write(const char* name, const std::string& text) const
    {
        std::ofstream(m_Dir.File(name), std::ios::binary) << text;
    }

    TempDir m_Dir;
};
} // namespace

TEST_F(ScheduleFileTest, WritesUtf8AndReplacesAnOldFileKeepingItsRights)
{
    ASSERT_TRUE(SaveScheduleFile(Path("new.html"), L"<td> Итого </td>"));
    EXPECT_EQ(Read("new.html"), u8"<td> Итого </td>"); // no byte-order mark

    Write("old.html", "old schedule");
    // Under the usual umask of 022 a new file gets 0644, so 0640 can be told from default rights.
    ASSERT_EQ(::chmod(m_Dir.File("old.html").c_str(), 0640), 0);
    ASSERT_TRUE(SaveScheduleFile(Path("old.html"), wxString()));
    EXPECT_EQ(Read("old.html"), ""); // an empty schedule gives an empty file
    struct stat info;
    ASSERT_EQ(::stat(m_Dir.File("old.html").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(Files(), (std::set<std::string>{"new.html", "old.html"}));
}

TEST_F(ScheduleFileTest, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind)
{
    Write("schedule.html", "old schedule");
    SetTextFileWriteFailureForTesting(true);
    EXPECT_FALSE(SaveScheduleFile(Path("schedule.html"), "new schedule"));
    // The same failure with no old file: the target must not appear at all.
    EXPECT_FALSE(SaveScheduleFile(Path("other.html"), "new schedule"));
    EXPECT_EQ(Read("schedule.html"), "old schedule");
    EXPECT_EQ(Files(), std::set<std::string>{"schedule.html"});

    // With the switch off, the missing directory alone makes the save fail.
    SetTextFileWriteFailureForTesting(false);
    EXPECT_FALSE(SaveScheduleFile(Path("missing/schedule.html"), "new schedule"));
    EXPECT_EQ(Files(), std::set<std::string>{"schedule.html"});
}

TEST_F(ScheduleFileTest, ADeviceIsWrittenInPlaceNotReplaced)
{
    if (!std::filesystem::is_character_file("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    EXPECT_FALSE(SaveScheduleFile("/dev/full", "new schedule")); // a full disk
    // Writing to /dev/full opens normally and then fails for lack of space. A save that renamed a
    // finished file over the target would put a regular file in the device's place.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}
