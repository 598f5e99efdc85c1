/*
 * Checks the conversion between texts and money amounts, which are int64 counts of hundredths.
 * Parsing accepts both the point and the comma as decimal mark, and formatting takes its mark from
 * the format text, so the results must be the same under both numeric locales. The fixture
 * switches the process locale before each test and afterwards restores "C" and clears the base
 * currency's format source, as both are global.
 */
#include "core/moneyutils.h"

#include <clocale>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <wx/intl.h>

namespace
{
// Runs each test once under the C numeric locale and once under ru_RU.UTF-8 (decimal comma).
class MoneyUnderLocale : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr)
            << GetParam() << " is not installed; generate it with locale-gen";
        // Makes sure that the toolkit really reports the expected mark; otherwise the Russian run
        // would only repeat the C one.
        const wxString point = wxLocale::GetInfo(wxLOCALE_DECIMAL_POINT, wxLOCALE_CAT_NUMBER);
        ASSERT_EQ(point, std::string(GetParam()) == "C" ? "." : ",");
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        SetBaseMoneyFormatSource(nullptr);
    }
};

// A text that fails CheckNumber can still have an amount: the other two functions read the leading
// number, so "5 a" gives 500 and 5.
struct ParseCase
{
    const char* text;
    bool isNumber;  // CheckNumber
    int64_t amount; // StrToMoney
    double value;   // StrToDouble
};

// Half a hundredth rounds away from zero: "0,005" gives 1 and "-0,005" gives -1. The limit applies
// to hundredths: 9e16 becomes 9e18 and fits in int64, while 1e17 would become 1e19 and gives 0. An
// empty text counts as a number, zero.
const ParseCase kParseCases[] = {
    {"12.34", true, 1234, 12.34},
    {"12,34", true, 1234, 12.34},
    {"1,234.50", false, 123, 1.234}, // both marks are separators: the number ends at the second
    {"5   ", true, 500, 5},
    {"   5", true, 500, 5},
    {"\t7\n", true, 700, 7},
    {"5 a", false, 500, 5},
    {"", true, 0, 0},
    {"-1", true, -100, -1},
    {"-12,34", true, -1234, -12.34},
    {"0,005", true, 1, 0.005},
    {"-0,005", true, -1, -0.005},
    {"-0.50", true, -50, -0.5},
    {"+.5", true, 50, 0.5},
    {"7.", true, 700, 7},
    {"1e3", true, 100000, 1000},
    {"1e", false, 100, 1},
    {"90000000000000000", true, INT64_C(9000000000000000000), 9e16},
    // Not numbers: non-finite, hexadecimal, out of the int64 range of hundredths.
    {"inf", false, 0, 0},
    {"-Infinity", false, 0, 0},
    {"nan", false, 0, 0},
    {"NAN(1)", false, 0, 0},
    {"1e300", false, 0, 0},
    {"-1e300", false, 0, 0},
    {"1e400", false, 0, 0},
    {"100000000000000000", false, 0, 0},
    {"-9223372036854775808", false, 0, 0}, // INT64_MIN as text: far more than INT64_MIN hundredths
    {"0x10", false, 0, 0},
    {"0X1p4", false, 0, 0},
    {"abc", false, 0, 0},
    {".", false, 0, 0},
    {"-", false, 0, 0},
};

TEST_P(MoneyUnderLocale, ParsesNumberTexts)
{
    for (const ParseCase& c : kParseCases)
    {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(CheckNumber(c.text), c.isNumber);
        EXPECT_EQ(StrToMoney(c.text), c.amount);
        EXPECT_DOUBLE_EQ(StrToDouble(c.text), c.value);
    }
}

TEST_P(MoneyUnderLocale, CurrencyWordAfterAmountIsNotANumber)
{
    // A number followed by a currency word is not a number; its leading amount still parses.
    EXPECT_FALSE(CheckNumber(L"12,50 руб."));
    EXPECT_EQ(StrToMoney(L"12,50 руб."), 1250);
}

struct FormatCase
{
    int64_t amount;
    const wchar_t* format;
    const wchar_t* text;
};

// "#" stands for the whole units and "##" for the two digits of hundredths; other text is copied.
// The sign goes with the units even when they are zero, so -5 gives "-0.05". The minimum int64 is
// included because its magnitude has no positive int64 counterpart.
const FormatCase kFormatCases[] = {
    {12345, L"#.##", L"123.45"},
    {12345, L"#", L"123"},
    {12345, L"##", L"45"},
    {-105, L"#.##", L"-1.05"},
    {-5, L"#.##", L"-0.05"},
    {-50, L"#.##", L"-0.50"},
    {-99, L"#", L"-0"},
    {0, L"#.##", L"0.00"},
    {-12345, L"#", L"-123"},
    {std::numeric_limits<int64_t>::min(), L"#.##", L"-92233720368547758.08"},
    {std::numeric_limits<int64_t>::max(), L"#.##", L"92233720368547758.07"},
    {12345, L"# руб. ## коп.", L"123 руб. 45 коп."},
    {12345, L"%s%n #.## %d%%", L"%s%n 123.45 %d%%"}, // never passed to a printf-style function
    {12345, L"no marks", L"no marks"},
};

TEST_P(MoneyUnderLocale, FormatsAmounts)
{
    for (const FormatCase& c : kFormatCases)
        EXPECT_EQ(FormatMoney(c.amount, c.format), c.text) << "amount " << c.amount;
}

TEST_P(MoneyUnderLocale, ComputedUnitsReadLikeAmounts)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        // Whole currency units, not hundredths: 1500.5 means 1500.50.
        double units;
        bool fits;
        const char* text;
    };
    // Values are rounded to hundredths: 8884.878868 gives 8884.88, and -0.001 becomes plain zero
    // without a sign. Those that do not fit read "0.00", so only FitsMoney tells them from a real
    // zero.
    const Case cases[] = {
        {50000, true, "50000.00"},
        {1500.5, true, "1500.50"},
        {8884.878868, true, "8884.88"},
        {100.005, true, "100.00"}, // the binary value is below the half
        {-0.25, true, "-0.25"},
        {-0.001, true, "0.00"},
        {92233720368547758.0, false, "0.00"},
        {-1e17, false, "0.00"},
        {inf, false, "0.00"},
        {-inf, false, "0.00"},
        {std::numeric_limits<double>::quiet_NaN(), false, "0.00"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FitsMoney(c.units), c.fits) << c.units;
        EXPECT_EQ(FormatUnits(c.units), c.text) << c.units;
    }
    EXPECT_EQ(FormatUnits(1234.5), FormatMoney(123450, "#.##"));
}

// A format passed in wins, then the one from the source, then "#.##". A source that returns an
// empty format counts as having none.
TEST_P(MoneyUnderLocale, EmptyFormatUsesBaseCurrencyThenDefault)
{
    EXPECT_EQ(FormatMoney(100, ""), "1.00");
    SetBaseMoneyFormatSource([] { return wxString("# $"); });
    EXPECT_EQ(FormatMoney(100, ""), "1 $");
    EXPECT_EQ(FormatMoney(100, "#,##"), "1,00");
    SetBaseMoneyFormatSource([] { return wxString(); });
    EXPECT_EQ(FormatMoney(100, ""), "1.00");
}

// The locale name holds a dot and a hyphen, which test names do not allow, so a short name
// replaces it.
INSTANTIATE_TEST_SUITE_P(Locales, MoneyUnderLocale, testing::Values("C", "ru_RU.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param) == "C" ? "C" : "ru_RU"; });
} // namespace
