// Saving a report file: the whole text or nothing, the old file kept on a failure.
#include "reports/reportfile.h"

#include "core/textfile.h"
#include "tests/support/facade_fixture.h"

#include <sys/stat.h>

namespace
{
// Saves over an existing file in a temporary folder and then checks both the bytes and the
// folder's listing, so that a leftover helper file is noticed too. The forced write failure is a
// switch outside the fixture: TearDown turns it off even when an ASSERT ends a test early, so that
// it cannot reach the next one.
class ReportFileTest : public testing::Test
{
protected:
    void TearDown() override { SetTextFileWriteFailureForTesting(false); }

    wxString Path(const char* name) const { return wxString::FromUTF8(m_Dir.File(name).c_str()); }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : SnapshotFolder(wxString::FromUTF8(m_Dir.Path().c_str()) + "/"))
            names.push_back(entry.first);
        return names;
    }

    TempDir m_Dir;
};

std::string Text(const FileBytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}
} // namespace

TEST_F(ReportFileTest, WritesUtf8WithoutAByteOrderMarkAndReplacesAnOldFile)
{
    const wxString path = Path("report.html");
    ASSERT_TRUE(WriteBytes(path, {'o', 'l', 'd'}));
    // Replacing the file must keep its permissions, so the mode is set before the save; the mask
    // 0777 below drops the file type bits.
    ASSERT_EQ(::chmod(path.fn_str(), 0640), 0);
    ASSERT_TRUE(SaveReportFile(path, L"<p>Итого & всё</p>"));
    EXPECT_EQ(Text(ReadBytes(path)), "<p>Итого & всё</p>");
    struct stat info;
    ASSERT_EQ(::stat(path.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(Files(), std::vector<std::string>{"report.html"});
}

TEST_F(ReportFileTest, AFailureKeepsTheOldFileAndLeavesNothingBehind)
{
    const wxString path = Path("report.html");
    ASSERT_TRUE(WriteBytes(path, {'o', 'l', 'd'}));
    SetTextFileWriteFailureForTesting(true);
    EXPECT_FALSE(SaveReportFile(path, "new"));
    EXPECT_EQ(Text(ReadBytes(path)), "old");
    EXPECT_EQ(Files(), std::vector<std::string>{"report.html"});

    // With the switch off again, the next failure comes from the missing folder itself, which the
    // save must not create.
    SetTextFileWriteFailureForTesting(false);
    EXPECT_FALSE(SaveReportFile(Path("missing/report.html"), "new"));
    EXPECT_EQ(Files(), std::vector<std::string>{"report.html"});
}
