// The program started under each of the five interface languages shows its menus and tabs in it.
#include "tests/app/app_fixture.h"

#include <algorithm>
#include <vector>

namespace
{
// Runs the application under one row of a language table at a time and compares its menu titles
// and first tab with that row. Two further tests switch the language of a running program and make
// a fresh database under each language. The tests write the configuration before Start(), since
// the start takes the interface language from it.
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

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LanguageCase. It prints a failing parameter as its code.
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
    // The script was set up before Start() with no answers queued, so an empty list shows that no
    // dialog came up during the start either.
    EXPECT_TRUE(script.GetShown().empty());
}

// The suffix becomes part of the test name, which may hold only letters, digits and underscores;
// "de_DE" fits.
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
    // The Russian text is the message id. Looking it up shows that the French catalog itself still
    // answers, beyond the stored locale name.
    EXPECT_EQ(wxStripMenuCodes(wxGetTranslation(L"Файл")), "Fichier");
    EXPECT_TRUE(wxGetApp().SetLanguage(wxLANGUAGE_SPANISH));
    EXPECT_EQ(wxGetApp().GetLocaleName(), "es_ES");
    EXPECT_EQ(wxStripMenuCodes(wxGetTranslation(L"Файл")), "Archivo");
}

// A new database made in each language: two default records of different Russian names never show the
// same name (one message id also names a menu, whose wording must not leak into the articles), and the
// tools article reads as tools.
TEST_F(AppTest, ANewDatabaseNamesEachDefaultRecordApartInEveryLanguage)
{
    const std::map<std::string, const char*> tools = {{"ru_RU", "Инструменты"},
                                                      {"de_DE", "Werkzeug"},
                                                      {"fr_FR", "Outils"},
                                                      {"en_GB", "Tools"},
                                                      {"es_ES", "Herramientas"}};
    std::map<std::string, std::vector<wxString>> names; // accounts, then articles, in table order
    for (const auto& language : tools)
    {
        // The previous round's program must end before its options are reset and its database
        // folder is deleted.
        Stop();
        COptions::ResetToDefaults();
        COptions::Create();
        // Rmdir also fails when there is no folder, which is fine here. A folder left behind would
        // keep the records named in the previous language.
        ASSERT_TRUE(wxFileName::Rmdir(Res("database"), wxPATH_RMDIR_RECURSIVE) ||
                    !wxDirExists(Res("database")));
        WriteQuietConfig(language.first.c_str());
        ASSERT_TRUE(Start()) << language.first;
        std::vector<wxString>& shown = names[language.first];
        for (int i = 0; i < GetAccountCount(); ++i)
            if (GetAccount(i)->UID != 0)
                shown.push_back(GetAccount(i)->NAME);
        for (int i = 0; i < GetBillCount(); ++i)
            if (GetBill(i)->UID != 0)
                shown.push_back(GetBill(i)->NAME);
    }
    const std::vector<wxString>& russian = names["ru_RU"];
    ASSERT_EQ(russian.size(), 2u + 10 + 32);
    // A missing name gives the index russian.size(), 44, which the next check rejects.
    const size_t toolsAt = std::find(russian.begin(), russian.end(), L"Инструменты") - russian.begin();
    ASSERT_LT(toolsAt, russian.size());
    for (const auto& language : names)
    {
        const std::vector<wxString>& shown = language.second;
        // Records are matched by position, so equal sizes are needed before shown[i] can stand for
        // the same record as russian[i].
        ASSERT_EQ(shown.size(), russian.size()) << language.first;
        EXPECT_EQ(shown[toolsAt].utf8_string(), tools.at(language.first)) << language.first;
        // Compares each pair once. A pair that shares its Russian name may share the translation
        // too; other pairs must differ.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_TRUE(russian[i] == russian[j] || shown[i] != shown[j])
                    << language.first << ": " << russian[i] << " / " << russian[j] << " both " << shown[i];
    }
}
