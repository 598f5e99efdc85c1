// The values a settings file gives: every key at its edges, beyond them and malformed, and a file
// written by this version read back to the same values and written back byte for byte.
#include "tests/core/options_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{
// The valid values of every integer setting.
struct IntBounds
{
    int min;
    int max;
    std::vector<int> indexes;
};

const IntBounds kIntBounds[] = {
    {0,
     1,
     {OPT_APPLICATION_AUTO_UPDATE, OPT_PAGE_JURNAL_STATUS_ACCOUNT, OPT_PAGE_JURNAL_STATUS_DEBETOR,
      OPT_PAGE_JURNAL_STATUS_CREDITOR}},
    {1, 1000, {OPT_APPLICATION_BACKUP_COUNT}},
    {-10000, 10000, {OPT_APPLICATION_TOP, OPT_APPLICATION_LEFT}},
    {100, 10000, {OPT_APPLICATION_WIDTH, OPT_APPLICATION_HEIGHT}},
    {0, 4, {OPT_PAGE_JURNAL_FILTER_PERIOD}},
    {INT_MIN, INT_MAX, {OPT_PAGE_JURNAL_FILTER_ACCOUNT, OPT_PAGE_JURNAL_FILTER_BILL}},
    {0, 10000, {OPT_PAGE_JURNAL_COLUMN_NUM,    OPT_PAGE_JURNAL_COLUMN_DATE,    OPT_PAGE_JURNAL_COLUMN_SOURCE,
                OPT_PAGE_JURNAL_COLUMN_VALUE,  OPT_PAGE_JURNAL_COLUMN_DEST,    OPT_PAGE_JURNAL_COLUMN_REMARK,
                OPT_PAGE_JURNAL_STATUS_WIDTH,  OPT_PAGE_ACCOUNT_COLUMN_NAME,   OPT_PAGE_ACCOUNT_COLUMN_COLOR,
                OPT_PAGE_ACCOUNT_COLUMN_MONEY, OPT_PAGE_ACCOUNT_COLUMN_REMAIN, OPT_PAGE_ACCOUNT_COLUMN_OWNER,
                OPT_PAGE_BILL_COLUMN_NAME,     OPT_PAGE_BILL_COLUMN_COLOR,     OPT_PAGE_BILL_COLUMN_PROFIT,
                OPT_PAGE_BILL_COLUMN_DEPENSE,  OPT_PAGE_BILL_COLUMN_CREDIT,    OPT_PAGE_BILL_COLUMN_DEBET,
                OPT_PAGE_MONEY_COLUMN_NAME,    OPT_PAGE_MONEY_COLUMN_CODE,     OPT_PAGE_MONEY_COLUMN_EXCH,
                OPT_PAGE_MONEY_COLUMN_FORMAT,  OPT_PAGE_DEBT_COLUMN_CLIENT,    OPT_PAGE_DEBT_COLUMN_DEBET,
                OPT_PAGE_DEBT_COLUMN_CREDIT,   OPT_PAGE_DEBT_COLUMN_NUM,       OPT_PAGE_DEBT_COLUMN_DATE,
                OPT_PAGE_DEBT_COLUMN_OPER,     OPT_PAGE_DEBT_COLUMN_VALUE,     OPT_PAGE_DEBT_COLUMN_REMARK,
                OPT_PAGE_DEBT_PANEL_WIDTH,     OPT_PAGE_REPORT_PANEL_WIDTH,    OPT_PAGE_ANALYSE_PANEL_WIDTH,
                OPT_PAGE_EVENT_COLUMN_NAME,    OPT_PAGE_EVENT_COLUMN_VALUE,    OPT_PAGE_EVENT_COLUMN_DATE,
                OPT_PAGE_BUDGET_COLUMN_NAME,   OPT_PAGE_BUDGET_COLUMN_PLAN,    OPT_PAGE_BUDGET_COLUMN_FACT,
                OPT_PAGE_BUDGET_COLUMN_EXEC}},
};

// One value in the file and what the setting reads from it; none for its default.
struct Case
{
    std::string text;
    std::optional<std::string> expected;
};
constexpr std::nullopt_t kDefault = std::nullopt;

// Each integer at its edges, just beyond them, far beyond them, past what a number can hold, and
// not a whole number.
std::vector<Case> IntCases(const IntBounds& bounds)
{
    const std::string min = std::to_string(bounds.min);
    const std::string max = std::to_string(bounds.max);
    return {
        {min, min},
        {max, max},
        {std::to_string(static_cast<long long>(bounds.min) - 1), min},
        {std::to_string(static_cast<long long>(bounds.max) + 1), max},
        {"-99999999999", min},
        {"99999999999", max},
        {"99999999999999999999", kDefault},
        {"12abc", kDefault},
        {"0x10", kDefault},
        {"", kDefault},
    };
}

// Any text is taken as it stands where no check applies.
const std::vector<Case> kFreeText = {
    {"#GGGGGG", "#GGGGGG"},
    {"2024-13-45", "2024-13-45"},
    {"/home/Мария/C:\\n\\t%s", "/home/Мария/C:\\n\\t%s"},
    {"", ""},
};

// A colour is "#" and six hexadecimal digits.
const std::vector<Case> kColour = {
    {"#000000", "#000000"}, {"#FFFFFF", "#FFFFFF"}, {"#a1B2c3", "#a1B2c3"}, {"#GGGGGG", kDefault},
    {"#12345", kDefault},   {"#1234567", kDefault}, {"123456", kDefault},   {"#-12345", kDefault},
    {"#+12345", kDefault},  {"#0x1234", kDefault},  {"", kDefault},         {"red", kDefault},
};

// The update day is a real "%Y-%m-%d" date.
const std::vector<Case> kDay = {
    {"1970-01-01", "1970-01-01"}, {"2024-02-29", "2024-02-29"}, {"9999-12-31", "9999-12-31"},
    {"2023-02-29", kDefault},     {"2024-13-01", kDefault},     {"2024-01-32", kDefault},
    {"2024-01-01x", kDefault},    {"01.01.2024", kDefault},     {"", kDefault},
    {"yesterday", kDefault},
};

// The cases of every setting that has a key.
std::map<int, std::vector<Case>> EveryCase()
{
    std::map<int, std::vector<Case>> cases;
    for (const IntBounds& bounds : kIntBounds)
        for (const int index : bounds.indexes)
            cases[index] = IntCases(bounds);
    for (const int index : {OPT_APPLICATION_UID, OPT_APPLICATION_LANGUAGE, OPT_APPLICATION_DATABASE_PATH,
                            OPT_APPLICATION_BACKUP_PATH, OPT_APPLICATION_UPDATE_SERVER})
        cases[index] = kFreeText;
    for (const int index : {OPT_PAGE_JURNAL_PROFIT_FONT_COLOR, OPT_PAGE_JURNAL_DEPENSE_FONT_COLOR,
                            OPT_PAGE_JURNAL_EXCHANGE_FONT_COLOR})
        cases[index] = kColour;
    cases[OPT_APPLICATION_LAST_UPDATE] = kDay;
    return cases;
}

wxString ValueOf(int index)
{
    return COptions::GetType(index) == OPT_TYPE_INT ? wxString::Format("%d", COptions::GetInt(index))
                                                    : COptions::GetString(index);
}

// A settings file giving each setting of `values` (index, text), its keys grouped as the file format
// groups them.
std::string FileOf(const std::map<int, std::string>& values)
{
    std::vector<std::string> groups;
    std::map<std::string, std::string> lines;
    for (const auto& [index, text] : values)
    {
        const std::string key = COptions::GetKey(index).ToStdString();
        const size_t slash = key.find('/', 1);
        const std::string group = key.substr(1, slash - 1);
        if (!lines.count(group))
            groups.push_back(group);
        lines[group] += key.substr(slash + 1) + "=" + text + "\n";
    }
    std::string file;
    for (const std::string& group : groups)
        file += "[" + group + "]\n" + lines[group];
    return file;
}

// A settings file as this version writes it on a first save of both sets: every default but the
// changes below.
const char kWrittenFile[] = R"([Application]
UID=7f3c9a2e-51b4-4d0e-9c6a-0b8e2d4f1a73
AutoUpdate=1
LastUpdate=2026-11-30
Language=de_DE
UpdateServer=http://updates.example:8080/check
DatabasePath=/home/Мария/C:\n
BackupPath=
BackupCount=7
Top=100
Left=-20
Width=1024
Height=400
[Page_Jurnal]
Column_Num=30
Column_Date=100
Column_Source=250
Column_Value=100
Column_Dest=250
Column_Remark=150
Filter_Period=3
Filter_Account=-2147483647
Filter_Bill=0
Status_Width=150
Status_Account=1
Status_Debetor=1
Status_Creditor=1
Profit_Font_Color=#12abEF
Depense_Font_Color=#000000
Exchange_Font_Color=#0000FF
[Page_Account]
Column_Name=180
Column_Color=80
Column_Money=100
Column_Remain=90
Column_Owner=100
[Page_Bill]
Column_Name=250
Column_Color=50
Column_Profit=100
Column_Depense=100
Column_Credit=100
Column_Debet=120
[Page_Money]
Column_Name=175
Column_Code=100
Column_Exch=100
Column_Format=100
[Page_Debt]
Column_Client=100
Column_Debet=80
Column_Credit=80
Column_Num=35
Column_Date=80
Column_Oper=120
Column_Value=80
Column_Remark=180
Panel_Width=280
[Page_Report]
Panel_Width=240
[Page_Analyse]
Panel_Width=240
[Page_Event]
Column_Name=150
Column_Value=100
Column_Date=120
[Page_Budget]
Column_Name=200
Column_Plan=70
Column_Fact=70
Column_Exec=0
)";

struct Change
{
    int index;
    const char* text;
};
const Change kChanges[] = {
    {OPT_APPLICATION_UID, "7f3c9a2e-51b4-4d0e-9c6a-0b8e2d4f1a73"},
    {OPT_APPLICATION_LAST_UPDATE, "2026-11-30"},
    {OPT_APPLICATION_LANGUAGE, "de_DE"},
    {OPT_APPLICATION_DATABASE_PATH, "/home/Мария/C:\\n"},
    {OPT_APPLICATION_LEFT, "-20"},
    {OPT_APPLICATION_WIDTH, "1024"},
    {OPT_PAGE_JURNAL_FILTER_PERIOD, "3"},
    {OPT_PAGE_JURNAL_FILTER_ACCOUNT, "-2147483647"},
    {OPT_PAGE_JURNAL_PROFIT_FONT_COLOR, "#12abEF"},
    {OPT_PAGE_BUDGET_COLUMN_EXEC, "0"},
    {OPT_APPLICATION_UPDATE_SERVER, "http://updates.example:8080/check"},
};

// What each setting holds with the changes made: its default or its change.
wxString Expected(int index)
{
    for (const Change& change : kChanges)
        if (change.index == index)
            return wxString::FromUTF8(change.text);
    return COptions::GetDefault(index);
}

class OptionsValuesTest : public OptionsTest
{
protected:
    void WriteBytes(const std::string& bytes) const
    {
        wxFileName::Mkdir(ConfigDir(), 0700, wxPATH_MKDIR_FULL);
        std::ofstream(m_dir.File("config/config"), std::ios::binary) << bytes;
    }
    std::string ReadBytes() const
    {
        std::ifstream in(m_dir.File("config/config"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void LoadBoth()
    {
        COptions::LoadAppSettings();
        COptions::LoadViewSettings();
    }
};
} // namespace

// Round r writes a file with every key at its r-th case (a setting with fewer cases is left out and
// keeps its default), loads both sets and checks every setting; what was read is what a save writes
// and the next load reads again.
TEST_F(OptionsValuesTest, EveryKeyAtItsEdgesBeyondThemAndMalformedReadsClampedOrDefault)
{
    const std::map<int, std::vector<Case>> cases = EveryCase();
    size_t rounds = 0;
    for (int i = 0; i < OPT_COUNT; ++i)
    {
        ASSERT_EQ(cases.count(i) == 1, !COptions::GetKey(i).empty()) << "a setting without its cases: " << i;
        if (cases.count(i))
            rounds = std::max(rounds, cases.at(i).size());
    }
    for (size_t round = 0; round < rounds; ++round)
    {
        std::map<int, std::string> file;
        for (const auto& [index, list] : cases)
            if (round < list.size())
                file[index] = list[round].text;
        COptions::ResetToDefaults();
        WriteBytes(FileOf(file));
        LoadBoth();
        wxArrayString read;
        for (const auto& [index, list] : cases)
        {
            const bool given = round < list.size();
            const wxString expected = given && list[round].expected
                                          ? wxString::FromUTF8(*list[round].expected)
                                          : COptions::GetDefault(index);
            EXPECT_EQ(ValueOf(index), expected)
                << COptions::GetKey(index) << "=" << (given ? list[round].text : "(none)");
            read.Add(ValueOf(index));
        }
        ASSERT_TRUE(COptions::SaveAll());
        COptions::ResetToDefaults();
        LoadBoth();
        size_t at = 0;
        for (const auto& entry : cases)
            EXPECT_EQ(ValueOf(entry.first), read[at++])
                << "saved and read again: " << COptions::GetKey(entry.first);
    }
}

TEST_F(OptionsValuesTest, AWrittenFileReadsBackToItsValuesAndIsWrittenBackByteForByte)
{
    for (const Change& change : kChanges)
    {
        if (COptions::GetType(change.index) == OPT_TYPE_INT)
            ASSERT_TRUE(COptions::SetInt(change.index, std::stoi(change.text)));
        else
            ASSERT_TRUE(COptions::SetString(change.index, wxString::FromUTF8(change.text)));
    }
    ASSERT_TRUE(COptions::SaveAll());
    EXPECT_EQ(ReadBytes(), kWrittenFile);

    // Each save on the stored file.
    for (bool (*save)() : {COptions::SaveAll, COptions::SaveAppSettings, COptions::SaveViewSettings})
    {
        WriteBytes(kWrittenFile);
        COptions::ResetToDefaults();
        LoadBoth();
        for (int i = 0; i < OPT_COUNT; ++i)
        {
            if (COptions::GetKey(i).empty())
                continue;
            EXPECT_EQ(ValueOf(i), Expected(i)) << COptions::GetKey(i);
        }
        ASSERT_TRUE(save());
        EXPECT_EQ(ReadBytes(), kWrittenFile);
    }
}
