/*
 * Matches the list against the locale in force and switches that locale on saving. LoadPage
 * records the locale name as the reference point; SavePage and UndoSave both compare
 * GetAppLocaleName with it. List positions double as indexes for GetLanguageCode, so the list must
 * keep the order of GetLanguageNames.
 */
#include "dialogs/langsettings.h"

#include "core/languages.h"
#include "core/options.h"
#include "gui/accessiblenames.h"

#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CLangSettings::CLangSettings(wxWindow* parent, wxWindowID id) : CPrefsPage(parent, id)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, GetLanguageCount(),
                           GetLanguageNames(), wxLB_SINGLE, wxDefaultValidator, "languages");
    SetAccessibleName(m_list, _(L"Язык"));
    top->Add(m_list, 1, wxEXPAND | wxALL, 5);
    top->Add(new wxStaticText(this, wxID_ANY, _(L"После смены языка необходимо перезапустить программу")), 0,
             wxALL, 5);
    SetSizer(top);
    top->Fit(this);
    top->SetSizeHints(this);
    LoadPage();
}

// When no language code equals the locale name, the list is left without a selection.
bool CLangSettings::LoadPage()
{
    m_loadedLocale = GetAppLocaleName();
    m_list->SetSelection(wxNOT_FOUND);
    for (int i = 0; i < GetLanguageCount(); ++i)
    {
        if (GetLanguageCode(i) == m_loadedLocale)
        {
            m_list->SetSelection(i);
            break;
        }
    }
    return true;
}

bool CLangSettings::SavePage()
{
    m_storedBeforeSave = COptions::GetString(OPT_APPLICATION_LANGUAGE);
    const int selected = m_list->GetSelection();
    // No selection gives an empty code, which means the system's default language and is stored as
    // an empty option.
    const wxString code = selected == wxNOT_FOUND ? wxString() : GetLanguageCode(selected);
    if (code.empty())
    {
        SetAppLanguage(wxLANGUAGE_DEFAULT);
        COptions::SetString(OPT_APPLICATION_LANGUAGE, wxString());
    }
    else if (const wxLanguageInfo* info = wxLocale::FindLanguageInfo(code);
             info && SetAppLanguage(info->Language))
        COptions::SetString(OPT_APPLICATION_LANGUAGE, info->CanonicalName);
    else
    {
        COptions::SetString(OPT_APPLICATION_LANGUAGE, wxString());
        wxMessageBox(wxString::Format(
                         _(L"Невозможно изменить язык на %s, будет использоваться системный по умолчанию"),
                         m_list->GetString(selected)),
                     _(L"Невозможно изменить язык"), wxOK | wxICON_EXCLAMATION, this);
    }
    // The locale really in force is compared, not the selection, so a failed switch or the system
    // default is judged by its outcome.
    m_changed = GetAppLocaleName() != m_loadedLocale;
    return true;
}

void CLangSettings::UndoSave()
{
    COptions::SetString(OPT_APPLICATION_LANGUAGE, m_storedBeforeSave);
    if (GetAppLocaleName() != m_loadedLocale)
    {
        const wxLanguageInfo* info = wxLocale::FindLanguageInfo(m_loadedLocale);
        // An empty or unknown locale name has no language to return to, so the system default is
        // used.
        SetAppLanguage(info && !m_loadedLocale.empty() ? info->Language : int(wxLANGUAGE_DEFAULT));
    }
    m_changed = false;
}
