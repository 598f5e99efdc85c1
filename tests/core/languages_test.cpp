// The language table: five codes and native names in list order, nothing beyond.
#include "core/languages.h"

#include <gtest/gtest.h>
#include <wx/intl.h>

TEST(Languages, FiveCodesAndNativeNamesInListOrder)
{
    // Fatal on a mismatch, so the loop below does not compare against a table of another length.
    ASSERT_EQ(GetLanguageCount(), 5);
    const char* codes[] = {"de_DE", "fr_FR", "en_GB", "es_ES", "ru_RU"};
    const wchar_t* names[] = {L"Deutsch", L"Français", L"English", L"Español", L"Русский"};
    for (unsigned i = 0; i < 5; ++i)
    {
        EXPECT_EQ(GetLanguageCode(i), codes[i]);
        EXPECT_EQ(GetLanguageName(i), names[i]);
        EXPECT_EQ(GetLanguageNames()[i], names[i]);
        // The toolkit must know each code under exactly this canonical name, or a chosen language
        // could not be looked up.
        const wxLanguageInfo* info = wxLocale::FindLanguageInfo(GetLanguageCode(i));
        ASSERT_NE(info, nullptr) << codes[i];
        EXPECT_EQ(info->CanonicalName, codes[i]);
    }
}

TEST(Languages, AnIndexOutsideTheTableGivesNothing)
{
    EXPECT_EQ(GetLanguageCode(5), "");
    // A signed -1 arrives as the largest unsigned value, so the upper bound check alone covers it.
    EXPECT_EQ(GetLanguageCode(static_cast<unsigned>(-1)), "");
    EXPECT_EQ(GetLanguageName(5), "");
    EXPECT_EQ(wxLocale::FindLanguageInfo(GetLanguageCode(5)), nullptr);
}
