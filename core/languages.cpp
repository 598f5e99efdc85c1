/*
 * Holds a constant table of languages read by index. Separately, it passes questions about the
 * current interface language to two functions the application registers. While either is null, its
 * call falls back to empty text or false.
 */
#include "core/languages.h"

namespace
{
const unsigned kLanguageCount = 5;

// LanguageTable: codes and native names side by side.
const wxString kCodes[kLanguageCount] = {"de_DE", "fr_FR", "en_GB", "es_ES", "ru_RU"};
const wxString kNames[kLanguageCount] = {L"Deutsch", L"Français", L"English", L"Español", L"Русский"};
} // namespace

int GetLanguageCount()
{
    return static_cast<int>(kLanguageCount);
}

wxString GetLanguageCode(unsigned index)
{
    return index < kLanguageCount ? kCodes[index] : wxString();
}

wxString GetLanguageName(unsigned index)
{
    return index < kLanguageCount ? kNames[index] : wxString();
}

const wxString* GetLanguageNames()
{
    return kNames;
}

namespace
{
TLanguageProvider g_languageProvider = {nullptr, nullptr};
} // namespace

void SetLanguageProvider(const TLanguageProvider* provider)
{
    // Copies the pair, so the caller's struct need not outlive the call.
    g_languageProvider = provider ? *provider : TLanguageProvider{nullptr, nullptr};
}

wxString GetAppLocaleName()
{
    return g_languageProvider.getLocaleName ? g_languageProvider.getLocaleName() : wxString();
}

bool SetAppLanguage(int language)
{
    return g_languageProvider.setLanguage && g_languageProvider.setLanguage(language);
}
