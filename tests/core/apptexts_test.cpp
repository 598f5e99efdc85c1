/*
 * Checks the program's version and system texts, the month abbreviations and the currency offered
 * for a language. No test here loads a catalog, so translatable texts are compared with their
 * message ids.
 */
#include "core/apptexts.h"

#include <gtest/gtest.h>
#include <wx/intl.h>

TEST(AppTexts, VersionBuildAndSystem)
{
    EXPECT_EQ(GetVersionString(), BELLWIG_PROJECT_VERSION);
    // Written out as a number, unlike the version above, so a new build number has to be entered
    // here too.
    EXPECT_EQ(GetBuildNumber(), 219);
    EXPECT_EQ(GetOSName(), "Linux");
    // Without a catalog the title is the message id itself.
    EXPECT_EQ(GetAppTitle(), wxString(L"Кворавент"));
}

// Months count from 0, so 4 gives May; -1 and 12, just outside the range, must give an empty
// string.
TEST(AppTexts, MonthAbbreviations)
{
    EXPECT_EQ(GetMonthAbbrev(0), "Jan");
    EXPECT_EQ(GetMonthAbbrev(4), "May");
    EXPECT_EQ(GetMonthAbbrev(11), "Dec");
    EXPECT_EQ(GetMonthAbbrev(-1), "");
    EXPECT_EQ(GetMonthAbbrev(12), "");
}

TEST(AppTexts, DefaultMoneyByLanguage)
{
    const struct
    {
        // A plain int, so that a value outside wxLanguage such as -12345 can be tried.
        int language;
        const wchar_t* name;
        const char* code;
    } cases[] = {
        {wxLANGUAGE_GERMAN_SWISS, L"Schweizer Franken", "CHF"},
        {wxLANGUAGE_GERMAN_LIECHTENSTEIN, L"Schweizer Franken", "CHF"},
        {wxLANGUAGE_GERMAN, L"Euro", "EUR"},
        // A de_DE system reports the country form of the language.
        {wxLANGUAGE_GERMAN_GERMANY, L"Euro", "EUR"},
        {wxLANGUAGE_FRENCH_SWISS, L"Franc suisse", "CHF"},
        {wxLANGUAGE_ENGLISH_UK, L"Pound sterling", "GBP"},
        {wxLANGUAGE_GREEK, L"Ευρώ", "EUR"},
        {wxLANGUAGE_RUSSIAN_UKRAINE, L"Украинская гривна", "UAH"},
        {wxLANGUAGE_RUSSIAN_RUSSIA, L"Российский рубль", "RUR"}, // untranslated without a catalog
        {wxLANGUAGE_ENGLISH_US, L"US Dollar", "USD"},
        {wxLANGUAGE_JAPANESE, L"US Dollar", "USD"},
        {wxLANGUAGE_UNKNOWN, L"US Dollar", "USD"},
        {-12345, L"US Dollar", "USD"},
    };
    for (const auto& c : cases)
    {
        // Filled beforehand so that a call leaving either string untouched fails, even for an
        // unknown language.
        wxString name = "stale", code = "stale";
        GetDefaultMoneyFor(c.language, name, code);
        EXPECT_EQ(name, c.name) << c.language;
        EXPECT_EQ(code, c.code) << c.language;
    }
}

TEST(AppTexts, DefaultMoneyOfSystemLanguageIsOneOfTheTable)
{
    // The system language differs between machines, so the expected pair is looked up, not fixed.
    wxString name, code, expectedName, expectedCode;
    GetDefaultMoney(name, code);
    GetDefaultMoneyFor(wxLocale::GetSystemLanguage(), expectedName, expectedCode);
    EXPECT_EQ(name, expectedName);
    EXPECT_EQ(code, expectedCode);
}
