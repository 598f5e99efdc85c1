/*
 * Carries two folders and a copy count between the options and the controls. The constructor
 * builds the controls, disables them and calls LoadPage to fill them; SavePage writes back what
 * they hold at that moment. Both browse handlers go through Browse with the two folder boxes in
 * opposite roles, and that is where equal folders are turned down. A change of the database box
 * raises a text event, on which OnFolderText decides whether the move box can be ticked.
 */
#include "dialogs/databaseprefspage.h"

#include "core/folders.h"
#include "core/options.h"
#include "gui/accessiblenames.h"
#include "gui/pagetools.h"

#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// These ids are made at run time and must be defined above the event table: the static objects of
// one source file are initialised in order, and the table copies the values.
const wxWindowID ID_DATABASE_FOLDER = wxWindow::NewControlId();
const wxWindowID ID_DATABASE_BROWSE = wxWindow::NewControlId();
const wxWindowID ID_BACKUP_BROWSE = wxWindow::NewControlId();

// The limits serve twice: as the range of the spin control and as the test of the stored count in
// LoadPage.
const int kMinCopies = 3;
const int kMaxCopies = 30;

// "Папка : " and the like: the caption translated, the separator appended.
wxStaticText* Caption(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_ANY, text + " : ");
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CDatabasePrefsPage, CPrefsPage)
    EVT_BUTTON(ID_DATABASE_BROWSE, CDatabasePrefsPage::OnDatabaseBrowse)
    EVT_BUTTON(ID_BACKUP_BROWSE, CDatabasePrefsPage::OnBackupBrowse)
    EVT_TEXT(ID_DATABASE_FOLDER, CDatabasePrefsPage::OnFolderText)
wxEND_EVENT_TABLE()
// clang-format on

CDatabasePrefsPage::CDatabasePrefsPage(wxWindow* parent, wxWindowID id) : CPrefsPage(parent, id)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    const int centred = wxALIGN_CENTER_VERTICAL | wxALL;

    auto* database = new wxStaticBoxSizer(wxVERTICAL, this, _(L"База данных"));
    // Controls inside a group are children of its static box, not of the page. Their command
    // events still reach the page's event table, because such events travel up through the
    // parents.
    wxWindow* databaseBox = database->GetStaticBox();
    auto* databaseRow = new wxBoxSizer(wxHORIZONTAL);
    wxStaticText* caption = Caption(databaseBox, _(L"Папка"));
    databaseRow->Add(caption, 0, centred, 4);
    m_databaseFolder = new wxTextCtrl(databaseBox, ID_DATABASE_FOLDER, wxEmptyString, wxDefaultPosition,
                                      wxDefaultSize, wxTE_READONLY, wxDefaultValidator, "database_folder");
    LabelField(caption, m_databaseFolder);
    databaseRow->Add(m_databaseFolder, 1, centred, 4);
    wxButton* databaseBrowse = MakeToolButton(databaseBox, ID_DATABASE_BROWSE, "color_wheel", "...");
    databaseBrowse->SetName("database_browse");
    NameIconButton(databaseBrowse, _(L"Выбрать папку"));
    databaseRow->Add(databaseBrowse, 0, centred, 4);
    database->Add(databaseRow, 0, wxEXPAND);
    m_move = new wxCheckBox(databaseBox, wxID_ANY, _(L"Переместить данные в новое место"), wxDefaultPosition,
                            wxDefaultSize, 0, wxDefaultValidator, "move");
    m_move->Disable();
    database->Add(m_move, 0, wxALL, 4);
    top->Add(database, 0, wxEXPAND | wxALL, 4);

    auto* backup = new wxStaticBoxSizer(wxVERTICAL, this, _(L"Автоматические резервные копии"));
    wxWindow* backupBox = backup->GetStaticBox();
    auto* backupRow = new wxBoxSizer(wxHORIZONTAL);
    caption = Caption(backupBox, _(L"Папка"));
    backupRow->Add(caption, 0, centred, 4);
    m_backupFolder = new wxTextCtrl(backupBox, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxTE_READONLY, wxDefaultValidator, "backup_folder");
    LabelField(caption, m_backupFolder);
    backupRow->Add(m_backupFolder, 1, centred, 4);
    wxButton* backupBrowse = MakeToolButton(backupBox, ID_BACKUP_BROWSE, "color_wheel", "...");
    backupBrowse->SetName("backup_browse");
    NameIconButton(backupBrowse, _(L"Выбрать папку"));
    backupRow->Add(backupBrowse, 0, centred, 4);
    backup->Add(backupRow, 0, wxEXPAND);
    auto* copiesRow = new wxBoxSizer(wxHORIZONTAL);
    caption = Caption(backupBox, _(L"Количество копий"));
    copiesRow->Add(caption, 0, centred, 4);
    // The lower limit is only a starting value; LoadPage sets the real count at the end of the
    // constructor.
    m_copies = new wxSpinCtrl(backupBox, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(60, -1),
                              wxSP_ARROW_KEYS, kMinCopies, kMaxCopies, kMinCopies, "copies");
    LabelField(caption, m_copies);
    copiesRow->Add(m_copies, 0, centred, 4);
    backup->Add(copiesRow, 0, wxEXPAND);
    top->Add(backup, 0, wxEXPAND | wxALL, 4);

    SetSizer(top);
    top->Fit(this);
    top->SetSizeHints(this);
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (wxWindow* control :
         {static_cast<wxWindow*>(m_databaseFolder), static_cast<wxWindow*>(m_backupFolder),
          static_cast<wxWindow*>(databaseBrowse), static_cast<wxWindow*>(backupBrowse),
          static_cast<wxWindow*>(m_move), static_cast<wxWindow*>(m_copies)})
        control->Disable();
    // Called last because it writes to the controls. Inside the constructor this runs the LoadPage
    // of this class, not an override in a derived one. Its SetValue on the database box also
    // triggers OnFolderText, which finds the folder unchanged and leaves the move box disabled.
    LoadPage();
}

wxString CDatabasePrefsPage::FolderForm(const wxString& folder)
{
    // DirName takes the whole text as a folder, so the last part is not mistaken for a file name
    // and dropped: on Windows both "C:\Data\Base\" and "C:\Data\Base" give "C:\Data\Base".
    return wxFileName::DirName(folder).GetPath(wxPATH_GET_VOLUME);
}

bool CDatabasePrefsPage::LoadPage()
{
    m_databaseFolder->SetValue(FolderForm(GetDatabaseDir()));
    m_backupFolder->SetValue(FolderForm(GetBackupDir()));
    const int copies = COptions::GetInt(OPT_APPLICATION_BACKUP_COUNT);
    // Both limits are allowed values: a stored 3 or 30 is kept, while 2 or 31 gives way to the
    // default, which is held as text and has to be parsed.
    const bool valid = copies >= kMinCopies && copies <= kMaxCopies;
    long fallback = 0;
    COptions::GetDefault(OPT_APPLICATION_BACKUP_COUNT).ToLong(&fallback);
    m_copies->SetValue(valid ? copies : static_cast<int>(fallback));
    return true;
}

bool CDatabasePrefsPage::SavePage()
{
    COptions::SetString(OPT_APPLICATION_DATABASE_PATH, m_databaseFolder->GetValue());
    COptions::SetString(OPT_APPLICATION_BACKUP_PATH, m_backupFolder->GetValue());
    // This is the count shown, not the one loaded: if the option held 31, LoadPage put the default
    // in its place, and saving stores that default.
    COptions::SetInt(OPT_APPLICATION_BACKUP_COUNT, m_copies->GetValue());
    return true;
}

bool CDatabasePrefsPage::ChooseFolder(const wxString& message, const wxString& start, wxString* path)
{
    // `path` is written only after OK, so the caller's string survives a cancel.
    wxDirDialog dialog(this, message, start, wxDD_DEFAULT_STYLE | wxRESIZE_BORDER);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    *path = dialog.GetPath();
    return true;
}

void CDatabasePrefsPage::Browse(wxTextCtrl* box, const wxTextCtrl* other, const wxString& message)
{
    wxString path;
    if (!ChooseFolder(message, box->GetValue(), &path))
        return;
    // Compared before the box changes: if the backup box shows "D:\Copies" and the same folder is
    // picked for the database, the message appears and the database box keeps its old text.
    if (path == other->GetValue())
    {
        // clang-format off
        wxMessageBox(_(L"Пути для хранения базы данных и автоматических резервных копий должны быть разными.\nПожалуйста, выберите другую папку."),
                     _(L"Пути совпадают"), wxOK | wxICON_INFORMATION, nullptr);
        // clang-format on
        return;
    }
    box->SetValue(path); // for the database folder, OnFolderText follows
}

void CDatabasePrefsPage::OnDatabaseBrowse(wxCommandEvent&)
{
    Browse(m_databaseFolder, m_backupFolder, _(L"Выберите папку для размещения базы данных"));
}

void CDatabasePrefsPage::OnBackupBrowse(wxCommandEvent&)
{
    Browse(m_backupFolder, m_databaseFolder, _(L"Выберите папку для резервных копий"));
}

void CDatabasePrefsPage::OnFolderText(wxCommandEvent&)
{
    // m_move is created after the folder box, so a text event raised in between would find it
    // null. Later the box can be ticked only while the folder shown differs from the one in use;
    // picking the current folder again disables it. The current folder goes through FolderForm
    // because LoadPage filled the box in that form.
    if (m_move)
        m_move->Enable(m_databaseFolder->GetValue() != FolderForm(GetDatabaseDir()));
}
