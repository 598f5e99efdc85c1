// The five interface languages: their locale codes and native names, in the order of every list
// that shows them (index 0 is the entry a fresh list starts on). The names are written in their own
// languages and never translated. The table is fixed before main runs and never changes.
#pragma once

#include <wx/string.h>

// 5.
int GetLanguageCount();
// "de_DE", "fr_FR", "en_GB", "es_ES", "ru_RU" for 0 .. 4; the empty text for any other index (a
// negative index converted to unsigned is such an index).
wxString GetLanguageCode(unsigned index);
// "Deutsch", "Français", "English", "Español", "Русский" for 0 .. 4; the empty text otherwise.
wxString GetLanguageName(unsigned index);
// The first of the five native names, for building choice lists; valid for the life of the process.
const wxString* GetLanguageNames();

// The application's interface language as the windows below the application reach it: the
// application registers its two operations (appMain::GetLocaleName, appMain::SetLanguage); null
// unregisters them. Without a registration (in tests) the locale name is empty and every change fails.
struct TLanguageProvider
{
    wxString (*getLocaleName)();
    bool (*setLanguage)(int language);
};
void SetLanguageProvider(const TLanguageProvider* provider);
// The current locale's canonical name ("ru_RU"); empty when there is none.
wxString GetAppLocaleName();
// Makes `language` (a wxLanguage; wxLANGUAGE_DEFAULT for the system's) the interface language. True
// when the new locale is in force; on false the current one stays.
bool SetAppLanguage(int language);
