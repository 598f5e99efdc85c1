/*
 * Supplies constant texts and numbers, some of them passed through the translation catalogue.
 * GetDefaultMoney only asks the toolkit for the system language and hands it to
 * GetDefaultMoneyFor, which can therefore be called with any language without changing the
 * system's. That function picks a name and code in one switch and writes both results together.
 * Nothing here keeps state between calls.
 */
#include "core/apptexts.h"

#include <wx/intl.h>
#include <wx/translation.h>

namespace
{
// The three version parts come from macros that the build must define; the build number is kept
// here by hand.
const int kVersionMajor = BELLWIG_VERSION_MAJOR;
const int kVersionMinor = BELLWIG_VERSION_MINOR;
const int kVersionRelease = BELLWIG_VERSION_PATCH;
const int kBuildNumber = 219;
} // namespace

wxString GetAppTitle()
{
    // The lookup happens on each call, so a call made before a catalogue is loaded returns the
    // text as written.
    return _(L"Кворавент");
}

wxString GetVersionString()
{
    return wxString::Format("%i.%i.%i", kVersionMajor, kVersionMinor, kVersionRelease);
}

int GetBuildNumber()
{
    return kBuildNumber;
}

wxString GetOSName()
{
    return "Linux";
}

wxString GetMonthAbbrev(int month)
{
    static const char* const names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The index counts from zero like wxDateTime::Month, so wxDateTime::Jan can be passed as it
    // is. The check keeps values such as -1 or 12 from reading outside the array.
    return month >= 0 && month < 12 ? wxString(names[month]) : wxString();
}

void GetDefaultMoney(wxString& name, wxString& code)
{
    GetDefaultMoneyFor(wxLocale::GetSystemLanguage(), name, code);
}

// The toolkit now tells a language from its country form (German from German (Germany)); the
// system language of a de_DE locale is the country form, so both forms are listed.
void GetDefaultMoneyFor(int language, wxString& name, wxString& code)
{
    // These starting values are the fallback: a language that matches no case leaves them
    // untouched. Names are wide strings because many hold non-Latin letters, while the codes are
    // plain ASCII.
    const wchar_t* text = L"US Dollar";
    const char* currency = "USD";
    // Labels must have distinct values, so two toolkit names for the same language cannot both be
    // listed. A new language usually needs its general and its country form.
    switch (language)
    {
        case wxLANGUAGE_AZERI:
        case wxLANGUAGE_AZERI_CYRILLIC:
        case wxLANGUAGE_AZERBAIJANI_CYRILLIC_AZERBAIJAN:
        case wxLANGUAGE_AZERI_LATIN:
        case wxLANGUAGE_AZERBAIJANI_LATIN_AZERBAIJAN:
            text = L"Azərbaycan manatı";
            currency = "AZN";
            break;
        case wxLANGUAGE_BASQUE:
        case wxLANGUAGE_BASQUE_SPAIN:
        case wxLANGUAGE_CATALAN:
        case wxLANGUAGE_CATALAN_SPAIN:
        case wxLANGUAGE_FINNISH:
        case wxLANGUAGE_FINNISH_FINLAND:
        case wxLANGUAGE_FRENCH:
        case wxLANGUAGE_FRENCH_FRANCE:
        case wxLANGUAGE_FRENCH_BELGIAN:
        case wxLANGUAGE_FRENCH_LUXEMBOURG:
        case wxLANGUAGE_GERMAN:
        case wxLANGUAGE_GERMAN_GERMANY:
        case wxLANGUAGE_GERMAN_AUSTRIAN:
        case wxLANGUAGE_GERMAN_BELGIUM:
        case wxLANGUAGE_GERMAN_LUXEMBOURG:
        case wxLANGUAGE_ITALIAN:
        case wxLANGUAGE_ITALIAN_ITALY:
        case wxLANGUAGE_PORTUGUESE:
        case wxLANGUAGE_PORTUGUESE_PORTUGAL:
        case wxLANGUAGE_SLOVAK:
        case wxLANGUAGE_SLOVAK_SLOVAKIA:
        case wxLANGUAGE_SPANISH:
        case wxLANGUAGE_SPANISH_SPAIN:
        // Only the Finnish form of Swedish leads to the euro. wxLANGUAGE_SWEDISH has no case and
        // takes the fallback.
        case wxLANGUAGE_SWEDISH_FINLAND:
            text = L"Euro";
            currency = "EUR";
            break;
        case wxLANGUAGE_BELARUSIAN:
        case wxLANGUAGE_BELARUSIAN_BELARUS:
            text = L"Беларускі рубель";
            currency = "BYR";
            break;
        case wxLANGUAGE_BULGARIAN:
        case wxLANGUAGE_BULGARIAN_BULGARIA:
            text = L"Български лев";
            currency = "BGN";
            break;
        // English is matched by country alone; the general wxLANGUAGE_ENGLISH ends in the
        // fallback.
        case wxLANGUAGE_ENGLISH_UK:
            text = L"Pound sterling";
            currency = "GBP";
            break;
        case wxLANGUAGE_ENGLISH_CANADA:
            text = L"Canadian dollar";
            currency = "CAD";
            break;
        case wxLANGUAGE_ESTONIAN:
        case wxLANGUAGE_ESTONIAN_ESTONIA:
            text = L"Eesti kroon";
            currency = "EEK";
            break;
        // The code is the one used for English in Canada, but the name is in French. The Swiss
        // cases do the same, with one code, CHF, and a name in French, German or Italian.
        case wxLANGUAGE_FRENCH_CANADIAN:
            text = L"Dollar canadien";
            currency = "CAD";
            break;
        case wxLANGUAGE_FRENCH_SWISS:
            text = L"Franc suisse";
            currency = "CHF";
            break;
        case wxLANGUAGE_GERMAN_LIECHTENSTEIN:
        case wxLANGUAGE_GERMAN_SWISS:
            text = L"Schweizer Franken";
            currency = "CHF";
            break;
        // Greek has its own case, apart from the euro group above, because the name is spelled in
        // its own script. Irish, Maltese and Slovenian are separate for their spelling too.
        case wxLANGUAGE_GREEK:
        case wxLANGUAGE_GREEK_GREECE:
            text = L"Ευρώ";
            currency = "EUR";
            break;
        case wxLANGUAGE_HEBREW:
        case wxLANGUAGE_HEBREW_ISRAEL:
            text = L"שקל חדש";
            currency = "ILS";
            break;
        case wxLANGUAGE_ICELANDIC:
        case wxLANGUAGE_ICELANDIC_ICELAND:
            text = L"Íslensk króna";
            currency = "ISK";
            break;
        case wxLANGUAGE_IRISH:
        case wxLANGUAGE_IRISH_IRELAND:
            text = L"Eoró";
            currency = "EUR";
            break;
        case wxLANGUAGE_ITALIAN_SWISS:
            text = L"Franco svizzero";
            currency = "CHF";
            break;
        case wxLANGUAGE_KAZAKH:
        case wxLANGUAGE_KAZAKH_KAZAKHSTAN:
            text = L"Қазақстан теңгесі";
            currency = "KZT";
            break;
        case wxLANGUAGE_KIRGHIZ:
        case wxLANGUAGE_KIRGHIZ_KYRGYZSTAN:
            text = L"Кыргыз сом";
            currency = "KGS";
            break;
        case wxLANGUAGE_LATVIAN:
        case wxLANGUAGE_LATVIAN_LATVIA:
            text = L"Latvijas lats";
            currency = "LVL";
            break;
        case wxLANGUAGE_LITHUANIAN:
        case wxLANGUAGE_LITHUANIAN_LITHUANIA:
            text = L"Lietuvos litas";
            currency = "LTL";
            break;
        case wxLANGUAGE_MALTESE:
        case wxLANGUAGE_MALTESE_MALTA:
            text = L"Ewro";
            currency = "EUR";
            break;
        case wxLANGUAGE_MOLDAVIAN:
            text = L"Leu moldovenesc";
            currency = "MDL";
            break;
        case wxLANGUAGE_NORWEGIAN_BOKMAL:
        case wxLANGUAGE_NORWEGIAN_BOKMAL_NORWAY:
        case wxLANGUAGE_NORWEGIAN_NYNORSK:
        case wxLANGUAGE_NORWEGIAN_NYNORSK_NORWAY:
            text = L"Norsk krone";
            currency = "NOK";
            break;
        case wxLANGUAGE_POLISH:
        case wxLANGUAGE_POLISH_POLAND:
            text = L"Polski złoty";
            currency = "PLN";
            break;
        case wxLANGUAGE_ROMANIAN:
        case wxLANGUAGE_ROMANIAN_ROMANIA:
            text = L"Leu românesc";
            currency = "RON";
            break;
        // The only case whose name and code go through the translation catalogue, so a translation
        // can replace either. It writes the results itself and returns, because the assignments
        // after the switch would overwrite them with the fallback.
        case wxLANGUAGE_RUSSIAN:
        case wxLANGUAGE_RUSSIAN_RUSSIA:
            name = _(L"Российский рубль");
            code = _("RUR");
            return;
        // Chosen by country rather than language: Russian in Ukraine gets the hryvnia under a
        // Russian name, while Ukrainian gets the same code under a Ukrainian one.
        case wxLANGUAGE_RUSSIAN_UKRAINE:
            text = L"Украинская гривна";
            currency = "UAH";
            break;
        case wxLANGUAGE_SLOVENIAN:
        case wxLANGUAGE_SLOVENIAN_SLOVENIA:
            text = L"Evro";
            currency = "EUR";
            break;
        case wxLANGUAGE_UKRAINIAN:
        case wxLANGUAGE_UKRAINIAN_UKRAINE:
            text = L"Українська гривня";
            currency = "UAH";
            break;
        default:
            break;
    }
    // Both outputs are replaced on every path, whatever the caller had in them.
    name = text;
    code = currency;
}
