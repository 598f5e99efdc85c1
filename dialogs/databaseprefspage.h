// CDatabasePrefsPage: a settings page that shows the database folder, the automatic backup folder and
// the number of backup copies, with folder choosers. Nothing in the program creates it: the settings
// dialog does not add it, and all its controls are disabled, so it only shows its values. Saving
// writes the two folders shown into OPT_APPLICATION_DATABASE_PATH and OPT_APPLICATION_BACKUP_PATH and
// the count into OPT_APPLICATION_BACKUP_COUNT, which nothing else reads; a stored count outside 3 to 30
// shows the default.
#pragma once

#include "dialogs/prefspage.h"

class wxCheckBox;
class wxSpinCtrl;
class wxTextCtrl;

class CDatabasePrefsPage : public CPrefsPage
{
public:
    CDatabasePrefsPage(wxWindow* parent, wxWindowID id);

    bool LoadPage() override;
    bool SavePage() override;

    // A folder as the page shows it: its path with the volume part, without the trailing separator.
    static wxString FolderForm(const wxString& folder);

protected:
    // The folder dialog: true and `path` when the user chose a folder. Tests replace it.
    virtual bool ChooseFolder(const wxString& message, const wxString& start, wxString* path);

private:
    // Lets the user choose the folder of `box`; refused when it equals the text of `other`.
    void Browse(wxTextCtrl* box, const wxTextCtrl* other, const wxString& message);

    void OnDatabaseBrowse(wxCommandEvent& event);
    void OnBackupBrowse(wxCommandEvent& event);
    void OnFolderText(wxCommandEvent& event);

    wxTextCtrl* m_databaseFolder = nullptr;
    wxTextCtrl* m_backupFolder = nullptr;
    wxCheckBox* m_move = nullptr;
    wxSpinCtrl* m_copies = nullptr;

    wxDECLARE_EVENT_TABLE();
};
