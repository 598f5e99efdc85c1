// The fixed texts of the application: title, version, build number, system name, month
// abbreviations and the default base currency.
#pragma once

#include <wx/string.h>

// The translation of the program's name (the name itself when there is no translation).
wxString GetAppTitle();
// The project's version, "3.1.4".
wxString GetVersionString();
// 219.
int GetBuildNumber();
// "Linux".
wxString GetOSName();
// "Jan" .. "Dec" for 0 .. 11, not translated (the budget table's column names are built from
// them); an empty text for any other index.
wxString GetMonthAbbrev(int month);

// The default base currency for the system's language (wxLocale::GetSystemLanguage): its name and
// three-letter code. Used when the currencies table has no base currency.
void GetDefaultMoney(wxString& name, wxString& code);
// The same for the toolkit language identifier `language` (a wxLanguage value); "US Dollar" and
// "USD" for a language the table does not name.
void GetDefaultMoneyFor(int language, wxString& name, wxString& code);
