// CLangSettings: the language page of the settings dialog: the five interface languages, the one
// the program runs in selected. Saving applies the chosen language at once (SetAppLanguage) and
// stores its code in OPT_APPLICATION_LANGUAGE; windows already built keep their texts, which the
// page's notice tells. A language that cannot be applied is reported and clears the stored choice.
// UndoSave puts the stored code and the loaded locale back.
#pragma once

#include "dialogs/prefspage.h"

class wxListBox;

class CLangSettings : public CPrefsPage
{
public:
    CLangSettings(wxWindow* parent, wxWindowID id);

    bool LoadPage() override;
    bool SavePage() override;
    void UndoSave() override;

    // True when the last SavePage put another locale in force than the one loaded.
    bool IsLanguageChanged() const { return m_changed; }

private:
    wxListBox* m_list = nullptr;
    wxString m_loadedLocale;
    wxString m_storedBeforeSave;
    bool m_changed = false;
};
