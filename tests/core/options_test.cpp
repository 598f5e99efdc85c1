// The settings table: keys, types and defaults (they are the file format), the two sets and what each
// load and save may touch.
#include "tests/core/options_fixture.h"

#include "tests/support/non_file_entries.h"

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/textfile.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
// A stored file of both sets and a foreign group, loaded, with a new language in memory.
const char kStored[] = "[Application]\nLanguage=de_DE\nUpdateServer=http://h:8080\n"
                       "[Page_Jurnal]\nColumn_Num=44\n[Other]\nkeep=me\n";

// One row of the expected table. The default is kept as text for integer entries too, because
// GetDefault hands out text for both types.
struct ExpectedEntry
{
    int index;
    const char* key;
    int type;
    const char* value;
};

// Short names so that a row of the table below fits on one line.
const int T = OPT_TYPE_TEXT;
const int I = OPT_TYPE_INT;

// Rows stand in index order starting at 1, so the row at position i must hold index i + 1; a row
// put in the middle shifts those after it and fails the test. The keyless row is entry 5, which
// keeps its number so that the later entries keep theirs. UpdateServer sits at the end as entry
// 62, away from the other Application keys.
const ExpectedEntry kExpected[] = {
    {OPT_APPLICATION_UID, "/Application/UID", T, ""},
    {OPT_APPLICATION_AUTO_UPDATE, "/Application/AutoUpdate", I, "1"},
    {OPT_APPLICATION_LAST_UPDATE, "/Application/LastUpdate", T, "1970-01-01"},
    {OPT_APPLICATION_LANGUAGE, "/Application/Language", T, ""},
    {OPT_EMPTY, "", T, ""},
    {OPT_APPLICATION_DATABASE_PATH, "/Application/DatabasePath", T, ""},
    {OPT_APPLICATION_BACKUP_PATH, "/Application/BackupPath", T, ""},
    {OPT_APPLICATION_BACKUP_COUNT, "/Application/BackupCount", I, "7"},
    {OPT_APPLICATION_TOP, "/Application/Top", I, "100"},
    {OPT_APPLICATION_LEFT, "/Application/Left", I, "100"},
    {OPT_APPLICATION_WIDTH, "/Application/Width", I, "600"},
    {OPT_APPLICATION_HEIGHT, "/Application/Height", I, "400"},
    {OPT_PAGE_JURNAL_COLUMN_NUM, "/Page_Jurnal/Column_Num", I, "30"},
    {OPT_PAGE_JURNAL_COLUMN_DATE, "/Page_Jurnal/Column_Date", I, "100"},
    {OPT_PAGE_JURNAL_COLUMN_SOURCE, "/Page_Jurnal/Column_Source", I, "250"},
    {OPT_PAGE_JURNAL_COLUMN_VALUE, "/Page_Jurnal/Column_Value", I, "100"},
    {OPT_PAGE_JURNAL_COLUMN_DEST, "/Page_Jurnal/Column_Dest", I, "250"},
    {OPT_PAGE_JURNAL_COLUMN_REMARK, "/Page_Jurnal/Column_Remark", I, "150"},
    {OPT_PAGE_JURNAL_FILTER_PERIOD, "/Page_Jurnal/Filter_Period", I, "0"},
    {OPT_PAGE_JURNAL_FILTER_ACCOUNT, "/Page_Jurnal/Filter_Account", I, "0"},
    {OPT_PAGE_JURNAL_FILTER_BILL, "/Page_Jurnal/Filter_Bill", I, "0"},
    {OPT_PAGE_JURNAL_STATUS_WIDTH, "/Page_Jurnal/Status_Width", I, "150"},
    {OPT_PAGE_JURNAL_STATUS_ACCOUNT, "/Page_Jurnal/Status_Account", I, "1"},
    {OPT_PAGE_JURNAL_STATUS_DEBETOR, "/Page_Jurnal/Status_Debetor", I, "1"},
    {OPT_PAGE_JURNAL_STATUS_CREDITOR, "/Page_Jurnal/Status_Creditor", I, "1"},
    {OPT_PAGE_JURNAL_PROFIT_FONT_COLOR, "/Page_Jurnal/Profit_Font_Color", T, "#FF0000"},
    {OPT_PAGE_JURNAL_DEPENSE_FONT_COLOR, "/Page_Jurnal/Depense_Font_Color", T, "#000000"},
    {OPT_PAGE_JURNAL_EXCHANGE_FONT_COLOR, "/Page_Jurnal/Exchange_Font_Color", T, "#0000FF"},
    {OPT_PAGE_ACCOUNT_COLUMN_NAME, "/Page_Account/Column_Name", I, "180"},
    {OPT_PAGE_ACCOUNT_COLUMN_COLOR, "/Page_Account/Column_Color", I, "80"},
    {OPT_PAGE_ACCOUNT_COLUMN_MONEY, "/Page_Account/Column_Money", I, "100"},
    {OPT_PAGE_ACCOUNT_COLUMN_REMAIN, "/Page_Account/Column_Remain", I, "90"},
    {OPT_PAGE_ACCOUNT_COLUMN_OWNER, "/Page_Account/Column_Owner", I, "100"},
    {OPT_PAGE_BILL_COLUMN_NAME, "/Page_Bill/Column_Name", I, "250"},
    {OPT_PAGE_BILL_COLUMN_COLOR, "/Page_Bill/Column_Color", I, "50"},
    {OPT_PAGE_BILL_COLUMN_PROFIT, "/Page_Bill/Column_Profit", I, "100"},
    {OPT_PAGE_BILL_COLUMN_DEPENSE, "/Page_Bill/Column_Depense", I, "100"},
    {OPT_PAGE_BILL_COLUMN_CREDIT, "/Page_Bill/Column_Credit", I, "100"},
    {OPT_PAGE_BILL_COLUMN_DEBET, "/Page_Bill/Column_Debet", I, "120"},
    {OPT_PAGE_MONEY_COLUMN_NAME, "/Page_Money/Column_Name", I, "175"},
    {OPT_PAGE_MONEY_COLUMN_CODE, "/Page_Money/Column_Code", I, "100"},
    {OPT_PAGE_MONEY_COLUMN_EXCH, "/Page_Money/Column_Exch", I, "100"},
    {OPT_PAGE_MONEY_COLUMN_FORMAT, "/Page_Money/Column_Format", I, "100"},
    {OPT_PAGE_DEBT_COLUMN_CLIENT, "/Page_Debt/Column_Client", I, "100"},
    {OPT_PAGE_DEBT_COLUMN_DEBET, "/Page_Debt/Column_Debet", I, "80"},
    {OPT_PAGE_DEBT_COLUMN_CREDIT, "/Page_Debt/Column_Credit", I, "80"},
    {OPT_PAGE_DEBT_COLUMN_NUM, "/Page_Debt/Column_Num", I, "35"},
    {OPT_PAGE_DEBT_COLUMN_DATE, "/Page_Debt/Column_Date", I, "80"},
    {OPT_PAGE_DEBT_COLUMN_OPER, "/Page_Debt/Column_Oper", I, "120"},
    {OPT_PAGE_DEBT_COLUMN_VALUE, "/Page_Debt/Column_Value", I, "80"},
    {OPT_PAGE_DEBT_COLUMN_REMARK, "/Page_Debt/Column_Remark", I, "180"},
    {OPT_PAGE_DEBT_PANEL_WIDTH, "/Page_Debt/Panel_Width", I, "280"},
    {OPT_PAGE_REPORT_PANEL_WIDTH, "/Page_Report/Panel_Width", I, "240"},
    {OPT_PAGE_ANALYSE_PANEL_WIDTH, "/Page_Analyse/Panel_Width", I, "240"},
    {OPT_PAGE_EVENT_COLUMN_NAME, "/Page_Event/Column_Name", I, "150"},
    {OPT_PAGE_EVENT_COLUMN_VALUE, "/Page_Event/Column_Value", I, "100"},
    {OPT_PAGE_EVENT_COLUMN_DATE, "/Page_Event/Column_Date", I, "120"},
    {OPT_PAGE_BUDGET_COLUMN_NAME, "/Page_Budget/Column_Name", I, "200"},
    {OPT_PAGE_BUDGET_COLUMN_PLAN, "/Page_Budget/Column_Plan", I, "70"},
    {OPT_PAGE_BUDGET_COLUMN_FACT, "/Page_Budget/Column_Fact", I, "70"},
    {OPT_PAGE_BUDGET_COLUMN_EXEC, "/Page_Budget/Column_Exec", I, "110"},
    {OPT_APPLICATION_UPDATE_SERVER, "/Application/UpdateServer", T, ""},
};

// Runs `body` in a child process that an alarm ends after five seconds: "passed", "failed" (an
// expectation failed there and printed itself) or "hung".
std::string RunInChild(const std::function<void()>& body)
{
    // The running test's result collects a part for each failed expectation, while a passing
    // EXPECT adds none. Comparing the count before and after the body therefore tells whether
    // something failed in it, including an ASSERT, which only returns from the body.
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    const int before = result.total_part_count();
    // The child works on its own copy of memory, so the failures recorded there, and changes to
    // the settings, do not reach the parent. Only the exit status comes back, which is why callers
    // must check the returned text.
    const pid_t child = fork();
    if (child == 0)
    {
        // SIGALRM ends the process by default, even while it is blocked in a system call such as
        // opening a pipe with nobody at the other end.
        alarm(5);
        body();
        // _exit does not flush stdio, so without this line the printed failures could be lost.
        // _exit is used because a plain exit would run the exit handlers and static destructors
        // inherited from the test program.
        fflush(stdout);
        _exit(result.total_part_count() > before ? 1 : 0);
    }
    int status = 0;
    // Short-circuit order matters: with a failed fork there is no child to wait for.
    if (child < 0 || waitpid(child, &status, 0) != child)
        return "not run";
    // Only the alarm's own signal counts as a hang. A crash, for example by SIGSEGV, is also a
    // signalled end, but falls through to "failed" below.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return "hung";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "passed" : "failed";
}

// Counts failed assertions instead of failing the test.
int g_Asserts = 0;
// The parameters are those wxWidgets passes to an assert handler; none is needed for counting, so
// they stay unnamed.
void CountAssert(const wxString&, int, const wxString&, const wxString&, const wxString&)
{
    ++g_Asserts;
}
} // namespace

// Pins the table entry by entry. Since keys and defaults belong to the file format, a changed
// name, type or default must fail here even if the program would still run with it.
TEST_F(OptionsTest, EveryEntryHasItsIndexKeyTypeAndDefault)
{
    // The count is one above the highest index, 62, because entries are numbered from 1.
    ASSERT_EQ(OPT_COUNT, 63);
    ASSERT_EQ(sizeof(kExpected) / sizeof(kExpected[0]), 62u);
    for (int i = 0; i < 62; ++i)
    {
        const ExpectedEntry& e = kExpected[i];
        SCOPED_TRACE(e.key);
        EXPECT_EQ(e.index, i + 1);
        EXPECT_EQ(COptions::GetKey(e.index), e.key);
        EXPECT_EQ(COptions::GetType(e.index), e.type);
        EXPECT_EQ(COptions::GetDefault(e.index), e.value);
        // Entry 5 has no key, so only its table data is checked, not a value held in memory.
        if (!*e.key)
            continue;
        // Nothing has been loaded in this test, so the getters must return the defaults. The
        // number is printed to compare it with the text in the table, for example 600 against
        // "600".
        if (e.type == OPT_TYPE_INT)
            EXPECT_EQ(wxString::Format("%d", COptions::GetInt(e.index)), e.value);
        else
            EXPECT_EQ(COptions::GetString(e.index), e.value);
    }
}

// Shows that HoldsDefault compares the present value with the default and does not remember
// whether a setter was called. One integer and one text entry stand for the two types.
TEST_F(OptionsTest, HoldsDefaultFollowsTheValueHeldNow)
{
    for (int i = 1; i < OPT_COUNT; ++i)
    {
        if (!COptions::GetKey(i).empty())
        {
            EXPECT_TRUE(COptions::HoldsDefault(i)) << COptions::GetKey(i);
        }
    }
    const int width = OPT_PAGE_ACCOUNT_COLUMN_NAME;
    const int language = OPT_APPLICATION_LANGUAGE;
    long defaultWidth = 0;
    // The default comes as text and is converted, so the test does not depend on the number
    // itself. With the table's "180" the next step sets 181, which differs from the default by the
    // least possible amount.
    ASSERT_TRUE(COptions::GetDefault(width).ToLong(&defaultWidth));
    COptions::SetInt(width, int(defaultWidth) + 1);
    COptions::SetString(language, "xx_YY");
    EXPECT_FALSE(COptions::HoldsDefault(width));
    EXPECT_FALSE(COptions::HoldsDefault(language));
    COptions::SetInt(width, int(defaultWidth)); // set by hand to the default
    COptions::SetString(language, COptions::GetDefault(language));
    EXPECT_TRUE(COptions::HoldsDefault(width));
    EXPECT_TRUE(COptions::HoldsDefault(language));
}

// Covers a save that creates the file: groups, their order and the number of keys are checked on
// the raw lines instead of through a load, which could hide a misplaced key.
TEST_F(OptionsTest, FirstSaveWritesBothSetsInTheirGroupsAndNeverIndexFive)
{
    COptions::LoadAppSettings();
    COptions::LoadViewSettings();
    EXPECT_EQ(COptions::GetInt(OPT_APPLICATION_WIDTH), 600);
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_LAST_UPDATE), "1970-01-01");
    ASSERT_TRUE(COptions::SaveAll());

    wxTextFile file(ConfigPath());
    ASSERT_TRUE(file.Open());
    wxArrayString groups;
    int keys = 0;
    for (size_t i = 0; i < file.GetLineCount(); ++i)
    {
        const wxString line = file.GetLine(i);
        if (line.StartsWith("["))
            groups.Add(line);
        else if (line.Contains("="))
        {
            ++keys;
            // A keyless entry that got written would appear as a line with nothing before the
            // equals sign.
            EXPECT_FALSE(line.StartsWith("="));
        }
    }
    // Groups come in the order in which the table first names them. UpdateServer is entry 62,
    // after the Page_Budget entries, yet its line must join the first [Application] group; a
    // second header for it would make eleven groups.
    const char* expected[] = {"[Application]", "[Page_Jurnal]", "[Page_Account]", "[Page_Bill]",
                              "[Page_Money]",  "[Page_Debt]",   "[Page_Report]",  "[Page_Analyse]",
                              "[Page_Event]",  "[Page_Budget]"};
    ASSERT_EQ(groups.size(), 10u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(groups[i], expected[i]);
    EXPECT_EQ(keys, 61); // 5 + 56: entry 5 has no key
    EXPECT_TRUE(ReadConfig().Contains("Width=600\n"));
    EXPECT_TRUE(ReadConfig().Contains("Profit_Font_Color=#FF0000\n"));
}

// Separates two outcomes: text that is not a whole number leaves the value alone, while a whole
// number outside the range is clamped. Height follows Width in the file to show that a bad line
// does not stop the reading of the next one.
TEST_F(OptionsTest, AnIntegerThatIsNotAWholeNumberKeepsTheCurrentValue)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    // The kept value is the default 600. 99999999999 does not fit a 32-bit int but is still a
    // whole number, so it ends at the upper limit 10000, and -20 ends at the lower limit 100.
    // Blanks around 800 are ignored.
    const Case cases[] = {{"abc", 600},           {"12abc", 600}, {"", 600},     {"1.5", 600},
                          {"99999999999", 10000}, {"-20", 100},   {" 800 ", 800}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The kept value is whatever is in memory, so each case must start from the default;
        // otherwise a bad text following the 10000 case would keep 10000.
        COptions::ResetToDefaults();
        WriteConfig((std::string("[Application]\nWidth=") + c.text + "\nHeight=300\n").c_str());
        COptions::LoadViewSettings();
        EXPECT_EQ(COptions::GetInt(OPT_APPLICATION_WIDTH), c.expected);
        EXPECT_EQ(COptions::GetInt(OPT_APPLICATION_HEIGHT), 300);
    }
}

// Hostile values are clamped to their entry's range (or, for texts, refused) when read, and the clamped
// value is what the next save writes.
TEST_F(OptionsTest, ValuesOutOfRangeAreClampedOnLoadAndSavedClamped)
{
    struct Case
    {
        const char* key;
        const char* text;
        int index;
        const char* expected; // in memory and in the file afterwards
    };
    // Limits differ by entry: a period goes from 0 to 4, a width may reach 10000, a window
    // position may be negative, and an account filter takes even the smallest 32-bit int
    // unchanged. Texts are not clamped: a bad colour or a date with month 13 falls back to the
    // default, while a valid colour keeps its mix of upper and lower case letters.
    const Case cases[] = {
        {"Page_Jurnal/Filter_Period", "99", OPT_PAGE_JURNAL_FILTER_PERIOD, "4"},
        {"Page_Jurnal/Filter_Period", "-7", OPT_PAGE_JURNAL_FILTER_PERIOD, "0"},
        {"Application/Left", "-100000", OPT_APPLICATION_LEFT, "-10000"},
        {"Application/Width", "2147483647", OPT_APPLICATION_WIDTH, "10000"},
        {"Application/Height", "0", OPT_APPLICATION_HEIGHT, "100"},
        {"Page_Jurnal/Column_Date", "-5", OPT_PAGE_JURNAL_COLUMN_DATE, "0"},
        {"Page_Budget/Column_Exec", "50000", OPT_PAGE_BUDGET_COLUMN_EXEC, "10000"},
        {"Page_Jurnal/Status_Account", "7", OPT_PAGE_JURNAL_STATUS_ACCOUNT, "1"},
        {"Page_Jurnal/Filter_Account", "-2147483648", OPT_PAGE_JURNAL_FILTER_ACCOUNT, "-2147483648"},
        {"Page_Jurnal/Profit_Font_Color", "red;rm -rf", OPT_PAGE_JURNAL_PROFIT_FONT_COLOR, "#FF0000"},
        {"Page_Jurnal/Exchange_Font_Color", "#12AbeF", OPT_PAGE_JURNAL_EXCHANGE_FONT_COLOR, "#12AbeF"},
        {"Application/LastUpdate", "2024-13-45", OPT_APPLICATION_LAST_UPDATE, "1970-01-01"},
        {"Application/AutoUpdate", "5", OPT_APPLICATION_AUTO_UPDATE, "1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        COptions::ResetToDefaults();
        const std::string key = c.key;
        // Splits the path into a group and a key: "Page_Jurnal/Filter_Period" has its slash at
        // position 11, giving the lines "[Page_Jurnal]" and "Filter_Period=99".
        const size_t slash = key.find('/');
        WriteConfig(
            ("[" + key.substr(0, slash) + "]\n" + key.substr(slash + 1) + "=" + c.text + "\n").c_str());
        // The cases mix entries of both sets, such as LastUpdate and Width, so both loads have to
        // run.
        COptions::LoadAppSettings();
        COptions::LoadViewSettings();
        const wxString value = COptions::GetType(c.index) == OPT_TYPE_INT
                                   ? wxString::Format("%d", COptions::GetInt(c.index))
                                   : COptions::GetString(c.index);
        EXPECT_EQ(value, c.expected);
        ASSERT_TRUE(COptions::SaveAll());
        // The line end is part of the search. Without it an expected "Height=100" would also be
        // found in a wrongly saved "Height=1000".
        EXPECT_TRUE(ReadConfig().Contains(key.substr(slash + 1) + "=" + c.expected + "\n")) << ReadConfig();
    }
}

// The two sets share the [Application] group, so the group alone does not tell which load reads a
// key. Language, UID and UpdateServer come with the application set, Width with the view set.
TEST_F(OptionsTest, EachLoadReadsOnlyItsSet)
{
    WriteConfig("[Application]\nLanguage=fr_FR\nWidth=777\nUID=abc\nUpdateServer=http://h:8080\n");
    COptions::LoadAppSettings();
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_LANGUAGE), "fr_FR");
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_UID), "abc");
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_UPDATE_SERVER), "http://h:8080");
    EXPECT_EQ(COptions::GetInt(OPT_APPLICATION_WIDTH), 600);
    // Clears what the first load brought in, so that an empty UpdateServer below proves that the
    // second load skipped it.
    COptions::ResetToDefaults();
    COptions::LoadViewSettings();
    EXPECT_EQ(COptions::GetInt(OPT_APPLICATION_WIDTH), 777);
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_UPDATE_SERVER), "");
}

// Changes both sets in memory and saves one at a time. A save must merge its own entries into the
// existing file; rewriting the file from memory would leak the other set's unsaved values and drop
// the foreign group.
TEST_F(OptionsTest, EachSaveKeepsTheOtherSetAndForeignContent)
{
    WriteConfig("[Application]\nLanguage=es_ES\nWidth=640\n[Other]\nkeep=me\n");
    COptions::SetInt(OPT_APPLICATION_WIDTH, 1000);
    COptions::SetString(OPT_APPLICATION_LANGUAGE, "en_GB");
    ASSERT_TRUE(COptions::SaveViewSettings());
    wxString text = ReadConfig();
    // en_GB is in memory by now, but it belongs to the application set, so the view save leaves
    // the stored es_ES.
    EXPECT_TRUE(text.Contains("Language=es_ES\n")) << text;
    EXPECT_TRUE(text.Contains("Width=1000\n"));
    EXPECT_TRUE(text.Contains("keep=me\n"));

    // A marker that must not reach the file: the application save below has to leave the 1000
    // written by the view save.
    COptions::SetInt(OPT_APPLICATION_WIDTH, 5);
    ASSERT_TRUE(COptions::SaveAppSettings());
    text = ReadConfig();
    EXPECT_TRUE(text.Contains("Language=en_GB\n")) << text;
    EXPECT_TRUE(text.Contains("Width=1000\n"));
    EXPECT_TRUE(text.Contains("keep=me\n"));
}

// Setters change memory only. A new value reaches the file through one of the saves or through the
// end of the instance.
TEST_F(OptionsTest, SettersAloneLeaveTheFileAsItWas)
{
    WriteConfig("[Application]\nLanguage=ru_RU\n");
    const wxString before = ReadConfig();
    COptions::SetString(OPT_APPLICATION_LANGUAGE, "de_DE");
    COptions::SetInt(OPT_APPLICATION_TOP, 3);
    EXPECT_EQ(ReadConfig(), before);
}

TEST_F(OptionsTest, TextIsStoredWithoutEscapesAndReadBackUnchanged)
{
    // After the compiler has read the literal, the value holds single backslashes followed by the
    // letters n and t. A writer that escapes would double the backslashes, and a reader that
    // unescapes would turn the two pairs into a line break and a tab. The percent sign shows that
    // the text is not used as a format, and the Cyrillic letters that it survives the file's
    // encoding.
    const wxString path = wxString::FromUTF8("C:\\Мои документы\\n\\t%s");
    COptions::SetString(OPT_APPLICATION_DATABASE_PATH, path);
    ASSERT_TRUE(COptions::SaveViewSettings());
    EXPECT_TRUE(ReadConfig().Contains("DatabasePath=" + path + "\n")) << ReadConfig();
    // Empties the path in memory, so the comparison below can only succeed with text read from the
    // file.
    COptions::ResetToDefaults();
    COptions::LoadViewSettings();
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_DATABASE_PATH), path);
}

// wxFileConfig can expand environment variables in what it reads, which would turn a stored
// reference into one machine's value and write that back at the next save.
TEST_F(OptionsTest, ValuesAreTakenAndWrittenBackAsWrittenWithoutTheEnvironment)
{
    // Set before the loads, with a recognisable value, so that an expansion anywhere on the way
    // shows up as "expanded" in memory or in the file.
    ASSERT_EQ(setenv("BELLWIG_TEST_VAR", "expanded", 1), 0);
    const wxString stored = "[Application]\nDatabasePath=$HOME/db\nBackupPath=${BELLWIG_TEST_VAR}\n"
                            "[Other]\nkeep=$BELLWIG_TEST_VAR\n";
    WriteConfig(stored);
    COptions::LoadAppSettings();
    COptions::LoadViewSettings();
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_DATABASE_PATH), "$HOME/db");
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_BACKUP_PATH), "${BELLWIG_TEST_VAR}");
    // Two separate saves, so the file is read and rewritten twice; the line in the foreign group
    // must come through both passes unexpanded.
    ASSERT_TRUE(COptions::SaveAppSettings());
    ASSERT_TRUE(COptions::SaveViewSettings());
    const wxString text = ReadConfig();
    for (const char* line :
         {"DatabasePath=$HOME/db\n", "BackupPath=${BELLWIG_TEST_VAR}\n", "keep=$BELLWIG_TEST_VAR\n"})
        EXPECT_TRUE(text.Contains(line)) << line << "\n" << text;
    EXPECT_FALSE(text.Contains("expanded")) << text;
    unsetenv("BELLWIG_TEST_VAR");
}

// View settings are saved only on request, so an instance that ends must not write them. Replacing
// an instance and destroying it are the two ways to end one here.
TEST_F(OptionsTest, DestroyingTheInstanceSavesTheApplicationSetOnly)
{
    COptions::Create();
    ASSERT_NE(COptions::Get(), nullptr);
    COptions::SetString(OPT_APPLICATION_LANGUAGE, "de_DE");
    COptions::Create(); // replaces the instance: the old one saves
    EXPECT_TRUE(ReadConfig().Contains("Language=de_DE\n"));
    COptions::SetString(OPT_APPLICATION_LANGUAGE, "fr_FR");
    COptions::Destroy();
    EXPECT_EQ(COptions::Get(), nullptr);
    const wxString text = ReadConfig();
    EXPECT_TRUE(text.Contains("Language=fr_FR\n"));
    // A broad search on purpose: it also matches the ends of Status_Width and Panel_Width, which
    // belong to the view set too.
    EXPECT_FALSE(text.Contains("Width=")) << text;
    COptions::Destroy(); // harmless without an instance
}

TEST_F(OptionsTest, TheFileIsPrivateToTheUser)
{
    // Under this mask a file created with the usual 0666 would become 0644, readable by others.
    // Getting 0600 shows that the save sets the rights itself and does not rely on the user's
    // mask.
    const mode_t old = umask(022);
    ASSERT_TRUE(COptions::SaveAll());
    umask(old);
    struct stat st;
    ASSERT_EQ(stat(ConfigPath().fn_str(), &st), 0);
    // Masks out the file type bits that st_mode carries beside the rights.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Covers the ways to misuse an accessor: the wrong type, the keyless entry, and an index below or
// above the table. Getters must answer 0 or an empty text, setters must return false, and each
// call must raise one assert.
TEST_F(OptionsTest, MisusedAccessorsChangeNothing)
{
    // The counter is global, so it is reset in case the test runs more than once in the same
    // process.
    g_Asserts = 0;
    // The default handler could stop the run with a dialog or a trap, so it is swapped only around
    // the six calls that are meant to assert.
    wxAssertHandler_t previous = wxSetAssertHandler(CountAssert);
    EXPECT_EQ(COptions::GetInt(OPT_APPLICATION_LANGUAGE), 0);
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_WIDTH), "");
    EXPECT_FALSE(COptions::SetInt(OPT_EMPTY, 1));
    EXPECT_FALSE(COptions::SetString(0, "x"));
    EXPECT_FALSE(COptions::SetInt(OPT_COUNT, 1));
    EXPECT_EQ(COptions::GetInt(-1), 0);
    wxSetAssertHandler(previous);
    EXPECT_EQ(g_Asserts, 6);
    // Entry 6 is the neighbour of the keyless entry; together with Width it shows that the refused
    // calls did not land in another slot.
    EXPECT_EQ(COptions::GetString(OPT_EMPTY + 1), "");
    EXPECT_EQ(COptions::GetInt(OPT_APPLICATION_WIDTH), 600);
}

// The settings file is replaced in one step: a kill at any step of a save leaves the old file whole,
// at most with a temporary beside it that the next start removes. The new text reaches the disk before
// the rename, and the old file is never removed first.
TEST_F(OptionsTest, AKillAtAnyStepOfASaveLeavesTheOldFileWhole)
{
    WriteConfig(kStored);
    const wxString before = ReadConfig();
    COptions::LoadAppSettings();
    COptions::LoadViewSettings();
    // Makes the new text differ from the stored de_DE. Without a change, a file that had been
    // replaced would look the same as one left alone.
    COptions::SetString(OPT_APPLICATION_LANGUAGE, "fr_FR");
    for (int kill = TEXT_FILE_CREATE; kill < TEXT_FILE_STEPS; ++kill)
    {
        SCOPED_TRACE(kill);
        EXPECT_TRUE(SaveKilledAtStep(static_cast<TextFileStep>(kill), [] { COptions::SaveAll(); }))
            << "the save passed no such step";
        EXPECT_EQ(ReadConfig(), before);
        // With the settings file still there, recovery only has to clear away the temporary of the
        // killed save; it must not put the temporary's text in the file's place.
        COptions::RecoverLeftovers();
        EXPECT_EQ(ConfigFolder(), wxArrayString(1, "config"));
        EXPECT_EQ(ReadConfig(), before);
    }

    std::vector<int> steps;
    // Returning true lets the step go ahead, so this hook only records the order.
    SetTextFileStepHookForTesting(
        [&steps](TextFileStep step, const wxString&)
        {
            steps.push_back(step);
            return true;
        });
    ASSERT_TRUE(COptions::SaveAll());
    // The exact sequence is compared because the order is the guarantee: a rename ahead of the
    // sync could leave a short or empty file under the real name after a power cut.
    EXPECT_EQ(steps, (std::vector<int>{TEXT_FILE_CREATE, TEXT_FILE_WRITE, TEXT_FILE_SYNC, TEXT_FILE_RIGHTS,
                                       TEXT_FILE_RENAME}));
    const wxString after = ReadConfig();
    for (const char* line :
         {"Language=fr_FR\n", "UpdateServer=http://h:8080\n", "Column_Num=44\n", "keep=me\n"})
        EXPECT_TRUE(after.Contains(line)) << line << after;
    EXPECT_EQ(ConfigFolder(), wxArrayString(1, "config"));
}

// A save that fails at any step (a full disk, a file that may not be replaced) says so, leaves the
// file as it was and no temporary beside it.
TEST_F(OptionsTest, AFailedSaveLeavesTheOldFileAndNoTemporary)
{
    WriteConfig(kStored);
    const wxString before = ReadConfig();
    COptions::LoadAppSettings();
    COptions::SetString(OPT_APPLICATION_LANGUAGE, "fr_FR");
    // One change in each set, so the three kinds of save below each have something new to write.
    COptions::SetInt(OPT_APPLICATION_WIDTH, 900);
    for (int fail = TEXT_FILE_CREATE; fail < TEXT_FILE_STEPS; ++fail)
    {
        SCOPED_TRACE(fail);
        // Returns false at the chosen step only, which makes that step fail; the steps before it
        // run normally, so there may already be a temporary to clean up.
        SetTextFileStepHookForTesting([fail](TextFileStep step, const wxString&) { return step != fail; });
        EXPECT_FALSE(COptions::SaveAppSettings());
        EXPECT_FALSE(COptions::SaveViewSettings());
        EXPECT_FALSE(COptions::SaveAll());
        EXPECT_EQ(ReadConfig(), before);
        EXPECT_EQ(ConfigFolder(), wxArrayString(1, "config"));
    }
    // Without the hook the steps run as usual, and the failures below come from the file system.
    SetTextFileStepHookForTesting(nullptr);

    // A folder where the file should be cannot be replaced.
    ASSERT_TRUE(wxRemoveFile(ConfigPath()));
    ASSERT_TRUE(wxMkdir(ConfigPath()));
    // Repeated to show that one failed save does not clear the way for the next and that no
    // temporaries pile up.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(COptions::SaveAll());
    EXPECT_EQ(ConfigFolder(), wxArrayString(1, "config"));
    EXPECT_TRUE(wxDirExists(ConfigPath()));
}

// A kill between the toolkit writer's removal of the file and its rename left no settings file: the
// newest temporary written to its end takes its place (read before the lock is held, made the file
// under it), the others go, and files of other names stay.
TEST_F(OptionsTest, AMissingFileIsTakenFromTheNewestCompleteLeftover)
{
    // The folder is made by hand because the leftovers are put there without a settings file.
    wxFileName::Mkdir(ConfigDir(), 0700, wxPATH_MKDIR_FULL);
    // The third argument is the file's time, which decides between complete leftovers. The names
    // show two forms: six characters straight after "config", or after "config" and a dot. The
    // third file is newer but breaks off in the middle of a key, so it loses to this one.
    // "configuration" is the newest, but has seven letters after "config" and is not taken for a
    // leftover.
    WriteFile("configAb12Cd", kStored, 1700000000);
    WriteFile("configXy34Zw", "[Application]\nLanguage=es_ES\n", 1600000000); // older
    WriteFile("config.Qq9Rr8", "[Application]\nLangu", 1800000000);           // cut short
    WriteFile("configuration", "mine\n", 1900000000);
    // The load comes before the recovery on purpose: settings must be available although the
    // settings file does not exist yet.
    COptions::LoadAppSettings();
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_LANGUAGE), "de_DE");
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_UPDATE_SERVER), "http://h:8080");

    COptions::RecoverLeftovers();
    wxArrayString expected;
    expected.Add("config");
    expected.Add("configuration");
    EXPECT_EQ(ConfigFolder(), expected);
    EXPECT_EQ(ReadConfig(), wxString::FromUTF8(kStored));
    COptions::LoadViewSettings();
    // 44 is the stored number; the default 30 would mean that the recovered file was not read.
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_JURNAL_COLUMN_NUM), 44);

    // With the file present, a leftover is never read and only removed.
    WriteFile("config.Zz1Yy2", "[Application]\nLanguage=es_ES\n", 2000000000);
    COptions::LoadAppSettings();
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_LANGUAGE), "de_DE");
    COptions::RecoverLeftovers();
    EXPECT_EQ(ConfigFolder(), expected);
}

// A pipe, a socket or a folder in the settings file's place, or a link to one, is never opened (a pipe
// would hold the start or the end for ever): the loads keep the defaults, every save fails, the entry
// stays as it was and no temporary is left beside it.
TEST_F(OptionsTest, AnEntryThatIsNotARegularFileIsNeitherReadNorWritten)
{
    struct Case
    {
        NonFileEntry entry;
        bool linked; // made elsewhere, a link to it in the file's place
    };
    std::vector<Case> cases;
    for (const NonFileEntry& entry : kNonFileEntries)
        cases.push_back({entry, false});
    // One linked case is enough to show that the check looks at what a link names and not at the
    // link itself.
    cases.push_back({kNonFileEntries[0], true});
    wxFileName::Mkdir(ConfigDir(), 0700, wxPATH_MKDIR_FULL);
    const std::string path = m_dir.File("config/config");
    const std::string elsewhere = m_dir.File("pipe");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.entry.label) + (c.linked ? " through a link" : ""));
        // Removing a link leaves its target, so the entry made elsewhere needs its own removal
        // before the next case.
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(elsewhere);
        ASSERT_TRUE(c.entry.make(c.linked ? elsewhere : path));
        if (c.linked)
        {
            // A relative target is resolved from the link's own folder, so "../pipe" leads out of
            // "config" to the entry made elsewhere.
            ASSERT_EQ(symlink("../pipe", path.c_str()), 0);
        }
        // An accidental open could block for ever, so the calls run in a child that can be ended
        // without stopping the whole test program.
        const std::string end = RunInChild(
            []
            {
                COptions::Create(); // its end saves the application set
                EXPECT_TRUE(COptions::IsFileRefused());
                COptions::LoadAppSettings();
                COptions::LoadViewSettings();
                for (int i = 0; i < OPT_COUNT; ++i)
                {
                    if (COptions::GetKey(i).empty())
                        continue;
                    const wxString value = COptions::GetType(i) == OPT_TYPE_INT
                                               ? wxString::Format("%d", COptions::GetInt(i))
                                               : COptions::GetString(i);
                    EXPECT_EQ(value, COptions::GetDefault(i)) << COptions::GetKey(i);
                }
                // Gives the application set something to save, both for the calls below and for
                // the end of the instance.
                COptions::SetString(OPT_APPLICATION_LANGUAGE, "fr_FR");
                EXPECT_FALSE(COptions::SaveAppSettings());
                EXPECT_FALSE(COptions::SaveViewSettings());
                EXPECT_FALSE(COptions::SaveAll());
                COptions::RecoverLeftovers();
                // The instance saves its application set when it ends; that save fails too, and
                // the result must say so.
                EXPECT_FALSE(COptions::Destroy());
            });
        EXPECT_EQ(end, "passed");
        EXPECT_EQ(std::filesystem::is_symlink(path), c.linked);
        // The linked case expects the same type as the direct one, so EntryType has to look
        // through the link, while is_symlink above looks at the link itself.
        EXPECT_EQ(EntryType(path), c.entry.type);
        EXPECT_EQ(ConfigFolder(), wxArrayString(1, "config"));
    }
}

// A link in the file's place is followed: the loads read the file it names, a save replaces that
// file and the link stays.
TEST_F(OptionsTest, ALinkInTheFilesPlaceIsFollowedAndStays)
{
    wxFileName::Mkdir(ConfigDir(), 0700, wxPATH_MKDIR_FULL);
    std::ofstream(m_dir.File("real"), std::ios::binary) << kStored;
    // Renaming a temporary over this path would replace the link with a plain file, so the save
    // has to find the target first and replace that.
    ASSERT_EQ(symlink("../real", m_dir.File("config/config").c_str()), 0);
    // A link alone is no reason to refuse; what it names decides, and here that is a regular file.
    EXPECT_FALSE(COptions::IsFileRefused());
    COptions::LoadAppSettings();
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_LANGUAGE), "de_DE");
    COptions::SetString(OPT_APPLICATION_LANGUAGE, "fr_FR");
    ASSERT_TRUE(COptions::SaveAppSettings());
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir.File("config/config")));
    // Reads through the link, so the new language shows that the target was updated, and the
    // foreign group that its other content was kept.
    const wxString text = ReadConfig();
    EXPECT_TRUE(text.Contains("Language=fr_FR\n")) << text;
    EXPECT_TRUE(text.Contains("keep=me\n")) << text;
}
