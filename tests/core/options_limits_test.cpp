// A settings file past its size or line limits is never given to the toolkit's reader, whose time grows
// with the square of a group's keys: its values are not taken, and the first save puts it aside once
// and writes the program's keys into a new file. A file within the limits is read and written back as
// it stands.
#include "tests/core/options_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

size_t LineCount(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// `text` with its language changed from "de_DE" to "fr_FR", as a save writes it back.
std::string WithFrench(std::string text)
{
    const size_t at = text.find("Language=de_DE\n");
    if (at != std::string::npos)
        text.replace(at, 15, "Language=fr_FR\n");
    return text;
}

// `own` and a group of one key long enough to make `bytes` bytes in all.
std::string PaddedToBytes(const std::string& own, size_t bytes)
{
    const std::string head = own + "[Other]\npad=";
    return head + std::string(bytes - head.size() - 1, 'x') + "\n";
}

// `own` and a group of as many keys as make `lines` lines in all.
std::string PaddedToLines(const std::string& own, size_t lines)
{
    std::string text = own + "[Other]\n";
    for (size_t i = 0; LineCount(text) < lines; ++i)
        text += "k" + std::to_string(i) + "=1\n";
    return text;
}

std::string AtSizeLimit(const std::string& own)
{
    return PaddedToBytes(own, OPT_FILE_MAX_BYTES);
}

std::string PastSizeLimit(const std::string& own)
{
    return PaddedToBytes(own, OPT_FILE_MAX_BYTES + 1);
}

std::string AtLineLimit(const std::string& own)
{
    return PaddedToLines(own, OPT_FILE_MAX_LINES);
}

std::string PastLineLimit(const std::string& own)
{
    return PaddedToLines(own, OPT_FILE_MAX_LINES + 1);
}

// The toolkit's reader also ends a line at a carriage return alone.
std::string PastLineLimitInCarriageReturns(const std::string& own)
{
    std::string text = PastLineLimit(own);
    std::replace(text.begin(), text.end(), '\n', '\r');
    return text;
}

std::string FewUnknownKeys(const std::string& own)
{
    return own + "[Other]\nkeep=me\nmore=1\n";
}

struct LimitCase
{
    const char* label;
    std::string (*make)(const std::string& own);
    bool taken; // its values are in force after the loads
};

const LimitCase kLimitCases[] = {
    {"a few unknown keys", FewUnknownKeys, true},
    {"at the size limit", AtSizeLimit, true},
    {"one byte past the size limit", PastSizeLimit, false},
    {"at the line limit", AtLineLimit, true},
    {"one line past the line limit, all in one group", PastLineLimit, false},
    {"past the line limit in carriage returns", PastLineLimitInCarriageReturns, false},
};

class OptionsLimitsTest : public OptionsTest
{
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        wxFileName::Mkdir(ConfigDir(), 0700, wxPATH_MKDIR_FULL);
        m_own = SavedWithNoFile("de_DE", 44);
        m_fresh = SavedWithNoFile("fr_FR", 30);
    }

    std::string File() const { return m_dir.File("config/config"); }
    std::string Aside() const { return File() + OPT_FILE_ASIDE_SUFFIX; }

    // The loads of a start: the language and a journal column width in force.
    void Start(const char* language, int column)
    {
        COptions::ResetToDefaults();
        COptions::LoadAppSettings();
        COptions::LoadViewSettings();
        EXPECT_EQ(COptions::GetString(OPT_APPLICATION_LANGUAGE), language);
        EXPECT_EQ(COptions::GetInt(OPT_PAGE_JURNAL_COLUMN_NUM), column);
    }

    // The saves of an end, with French chosen while the program ran.
    void End()
    {
        COptions::SetString(OPT_APPLICATION_LANGUAGE, "fr_FR");
        EXPECT_TRUE(COptions::SaveViewSettings());
        EXPECT_TRUE(COptions::SaveAppSettings());
    }

    // What an end writes with no file, every default but the language and the column width.
    std::string SavedWithNoFile(const char* language, int column)
    {
        COptions::ResetToDefaults();
        COptions::SetString(OPT_APPLICATION_LANGUAGE, language);
        COptions::SetInt(OPT_PAGE_JURNAL_COLUMN_NUM, column);
        EXPECT_TRUE(COptions::SaveViewSettings());
        EXPECT_TRUE(COptions::SaveAppSettings());
        const std::string text = ReadBytes(File());
        std::filesystem::remove(File());
        COptions::ResetToDefaults();
        return text;
    }

    wxArrayString FileAndAside() const
    {
        wxArrayString names;
        names.Add("config");
        names.Add(wxString("config") + OPT_FILE_ASIDE_SUFFIX);
        return names;
    }

    std::string m_own;   // a file the program wrote: German, the column 44 wide
    std::string m_fresh; // what a first end writes: French, every other default
};
} // namespace

// Each case through two runs of the program: what is in force after the loads, what the file holds
// after the saves of the end and what is beside it. The second run finds the first run's file and
// leaves what is beside as it was.
TEST_F(OptionsLimitsTest, AFilePastALimitGivesTheDefaultsAndIsPutAsideOnce)
{
    for (const LimitCase& c : kLimitCases)
    {
        SCOPED_TRACE(c.label);
        std::filesystem::remove(Aside());
        const std::string original = c.make(m_own);
        WriteBytes(File(), original);

        Start(c.taken ? "de_DE" : "", c.taken ? 44 : 30);
        End();
        const std::string saved = c.taken ? WithFrench(original) : m_fresh;
        EXPECT_TRUE(ReadBytes(File()) == saved);
        if (c.taken)
            EXPECT_EQ(ConfigFolder(), wxArrayString(1, "config"));
        else
        {
            EXPECT_EQ(ConfigFolder(), FileAndAside());
            EXPECT_TRUE(ReadBytes(Aside()) == original);
        }

        Start("fr_FR", c.taken ? 44 : 30);
        End();
        EXPECT_TRUE(ReadBytes(File()) == saved);
        EXPECT_EQ(ConfigFolder(), c.taken ? wxArrayString(1, "config") : FileAndAside());
        if (!c.taken)
        {
            EXPECT_TRUE(ReadBytes(Aside()) == original);
        }
    }
}

// Only one file is ever kept beside: a later oversized file takes the place of the one kept before.
TEST_F(OptionsLimitsTest, OnlyTheNewestOversizedFileIsKeptBeside)
{
    WriteBytes(Aside(), "kept before\n");
    for (const std::string& original : {PastLineLimit(m_own), PastSizeLimit(m_own)})
    {
        WriteBytes(File(), original);
        Start("", 30);
        End();
        EXPECT_TRUE(ReadBytes(File()) == m_fresh);
        EXPECT_TRUE(ReadBytes(Aside()) == original);
        EXPECT_EQ(ConfigFolder(), FileAndAside());
    }
}

// A save that fails at any step of the new file's write, or cannot put the file aside, leaves the
// oversized file where it was and nothing beside it.
TEST_F(OptionsLimitsTest, AFailedSaveOverAnOversizedFileLeavesItInPlace)
{
    const std::string original = PastLineLimit(m_own);
    WriteBytes(File(), original);
    COptions::SetString(OPT_APPLICATION_LANGUAGE, "fr_FR");
    for (int fail = TEXT_FILE_CREATE; fail < TEXT_FILE_STEPS; ++fail)
    {
        SCOPED_TRACE(fail);
        SetTextFileStepHookForTesting([fail](TextFileStep step, const wxString&) { return step != fail; });
        EXPECT_FALSE(COptions::SaveAppSettings());
        EXPECT_FALSE(COptions::SaveViewSettings());
        EXPECT_FALSE(COptions::SaveAll());
        EXPECT_TRUE(ReadBytes(File()) == original);
        EXPECT_EQ(ConfigFolder(), wxArrayString(1, "config"));
    }
    SetTextFileStepHookForTesting(nullptr);

    ASSERT_TRUE(wxMkdir(wxString::FromUTF8(Aside())));
    EXPECT_FALSE(COptions::SaveAll());
    EXPECT_TRUE(ReadBytes(File()) == original);
    EXPECT_TRUE(std::filesystem::is_directory(Aside()));
}

// A kill at any step of the new file's write leaves the oversized file whole beside and no file (at
// most the new one's temporary): the next start has the defaults, as it had them from the oversized
// file, and its end writes a new file.
TEST_F(OptionsLimitsTest, AKillWhileSavingOverAnOversizedFileKeepsItBeside)
{
    const std::string original = PastLineLimit(m_own);
    for (int kill = TEXT_FILE_CREATE; kill < TEXT_FILE_STEPS; ++kill)
    {
        SCOPED_TRACE(kill);
        std::filesystem::remove(Aside());
        WriteBytes(File(), original);
        COptions::ResetToDefaults();
        EXPECT_TRUE(SaveKilledAtStep(static_cast<TextFileStep>(kill), [] { COptions::SaveViewSettings(); }))
            << "the save passed no such step";
        EXPECT_FALSE(std::filesystem::exists(File()));
        EXPECT_TRUE(ReadBytes(Aside()) == original);

        COptions::RecoverLeftovers();
        Start("", 30);
        End();
        EXPECT_TRUE(ReadBytes(File()) == m_fresh);
        EXPECT_TRUE(ReadBytes(Aside()) == original);
        EXPECT_EQ(ConfigFolder(), FileAndAside());
    }
}

// An oversized file a link names is put aside beside itself; the link stays and names the new file.
TEST_F(OptionsLimitsTest, AnOversizedFileALinkNamesIsPutAsideBesideIt)
{
    const std::string original = PastSizeLimit(m_own);
    const std::string real = m_dir.File("real");
    WriteBytes(real, original);
    ASSERT_EQ(symlink("../real", File().c_str()), 0);
    Start("", 30);
    End();
    EXPECT_TRUE(std::filesystem::is_symlink(File()));
    EXPECT_TRUE(ReadBytes(real) == m_fresh);
    EXPECT_TRUE(ReadBytes(real + OPT_FILE_ASIDE_SUFFIX) == original);
    EXPECT_EQ(ConfigFolder(), wxArrayString(1, "config"));
}

// A temporary a killed save left is never taken for a missing file when it is past a limit; the start
// removes it as any other.
TEST_F(OptionsLimitsTest, AnOversizedLeftoverIsNeverTaken)
{
    WriteBytes(File() + ".Ab12Cd", PastLineLimit(m_own));
    Start("", 30);
    COptions::RecoverLeftovers();
    EXPECT_TRUE(ConfigFolder().empty());
}

// 50,000 keys of one group took the toolkit's reader seconds at each load and save; such a file now
// costs a start and an end, twice, next to nothing.
TEST_F(OptionsLimitsTest, FiftyThousandKeysCostAStartAndAnEndNextToNothing)
{
    std::string text = m_own + "[Other]\n";
    for (int i = 0; i < 50000; ++i)
        text += "Unknown_Key_" + std::to_string(i) + "=some value\n";
    WriteBytes(File(), text);
    const auto begin = std::chrono::steady_clock::now();
    Start("", 30);
    End();
    Start("fr_FR", 30);
    End();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    EXPECT_LT(took.count(), 0.5);
    EXPECT_TRUE(ReadBytes(File()) == m_fresh);
}
