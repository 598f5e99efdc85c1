// CSettingsDialog: the program's settings in one modal dialog, a list book of three pages (personal,
// journal colours, language; dialogs/prefspage.h is the protocol between dialog and pages).
//
// Every page is loaded when the dialog is built. A page whose validation fails cannot be left, neither
// for another page nor by OK. OK validates the page shown, saves the three pages in order and writes
// the settings file; a page that cannot save, or a settings file that cannot be written, is reported
// and keeps the dialog open, with whatever the pages had stored put back (the user record, the
// settings in memory, the language): OK changes everything or nothing. Cancel, the close box and
// Escape save nothing. The caller creates the dialog for one run, refreshes what it shows when
// Execute returned true and offers a restart when the language changed.
#pragma once

#include <wx/dialog.h>

class CJurnalSettings;
class CLangSettings;
class CPrefsPage;
class CUserSettings;
class wxBookCtrlEvent;
class wxListbook;

class CSettingsDialog : public wxDialog
{
public:
    enum
    {
        PAGE_USER,
        PAGE_JURNAL,
        PAGE_LANGUAGE,
        PAGE_COUNT
    };

    // Only `parent` is used; centred over it.
    CSettingsDialog(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);

    // The dialog's title in the language in force now: after a change of language, the new one.
    static wxString GetCaption();

    // Runs the dialog modally; true when it ended with OK (everything then saved).
    bool Execute();
    // True when the OK put another interface language in force.
    bool IsLanguageChanged() const;

    wxListbook* GetListbook() const { return m_book; }
    CPrefsPage* GetPage(int index) const;

private:
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnPageChanging(wxBookCtrlEvent& event);

    wxListbook* m_book = nullptr;
    CUserSettings* m_user = nullptr;
    CJurnalSettings* m_jurnal = nullptr;
    CLangSettings* m_language = nullptr;

    wxDECLARE_EVENT_TABLE();
};
