// The program started under each of the five interface languages shows its menus and tabs in it.
#include "tests/app/app_fixture.h"

namespace
{
struct LanguageCase
{
    const char* code;
    const char* menus[3];
    const char* firstTab;
};

const LanguageCase kLanguages[] = {
    {"de_DE", {"Datei", "Extras", "Hilfe"}, "Journal"},
    {"fr_FR", {"Fichier", "Outils", "Aide"}, "Journal"},
    {"en_GB", {"File", "Tools", "Help"}, "Journal"},
    {"es_ES", {"Archivo", "Herramientas", "Ayuda"}, "Diario"},
    {"ru_RU", {"Файл", "Сервис", "Помощь"}, "Журнал"},
};

void PrintTo(const LanguageCase& language, std::ostream* out)
{
    *out << language.code;
}

class InterfaceLanguage : public AppTest, public testing::WithParamInterface<LanguageCase>
{
};
} // namespace

TEST_P(InterfaceLanguage, MenusAndTabsAreTranslated)
{
    const LanguageCase& language = GetParam();
    WriteQuietConfig(language.code);
    ModalScript script; // no warning: the locale and its catalog load
    ASSERT_TRUE(Start());
    EXPECT_EQ(wxGetApp().GetLocaleName(), language.code);
    wxMenuBar* bar = Frame()->GetMenuBar();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(bar->GetMenuLabelText(i), wxString::FromUTF8(language.menus[i]));
    EXPECT_EQ(Frame()->GetNotebook()->GetPageText(0), wxString::FromUTF8(language.firstTab));
    EXPECT_TRUE(script.GetShown().empty());
}

INSTANTIATE_TEST_SUITE_P(FiveLanguages, InterfaceLanguage, testing::ValuesIn(kLanguages),
                         [](const testing::TestParamInfo<LanguageCase>& info)
                         { return std::string(info.param.code); });

TEST_F(AppTest, ChangingTheLanguageKeepsTheOldOneWhenTheNewCannotLoad)
{
    WriteQuietConfig("fr_FR");
    ASSERT_TRUE(Start());
    ASSERT_EQ(wxGetApp().GetLocaleName(), "fr_FR");
    EXPECT_FALSE(wxGetApp().SetLanguage(wxLANGUAGE_ZULU)); // no catalog, no system locale
    EXPECT_EQ(wxGetApp().GetLocaleName(), "fr_FR");
    EXPECT_EQ(wxGetApp().GetLanguage(), wxLocale::FindLanguageInfo("fr_FR")->Language);
    EXPECT_EQ(wxGetTranslation(L"Файл"), "Fichier");
    EXPECT_TRUE(wxGetApp().SetLanguage(wxLANGUAGE_SPANISH));
    EXPECT_EQ(wxGetApp().GetLocaleName(), "es_ES");
    EXPECT_EQ(wxGetTranslation(L"Файл"), "Archivo");
}
