/*
 * Builds a modal list book of three settings pages and saves them as one unit. The AddPage order,
 * the PAGE_ enum and GetPage must agree, since the handlers turn the book's selection into a page
 * through GetPage. Leaving a page validates it, so OnOK has only the shown page left to validate
 * before it saves all three and writes the settings file. A failure at either step undoes the
 * stored pages and keeps the dialog open.
 */
#include "dialogs/settingsdialog.h"

#include "core/options.h"
#include "dialogs/jurnalsettings.h"
#include "dialogs/langsettings.h"
#include "dialogs/usersettings.h"
#include "gui/accessiblenames.h"
#include "gui/bitmaps.h"
#include "gui/pagetools.h"
#include "gui/settingsmessage.h"

#include <wx/imaglist.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>

namespace
{
const wxWindowID ID_LISTBOOK = wxWindow::NewControlId();
const int kIconSize = 32;
const int kListMargin = 16;
// Icon 1 is loaded with the others; no page shows it.
const char* const kIcons[] = {"prefs_private", "prefs_database", "prefs_journal", "prefs_locale"};
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CSettingsDialog, wxDialog)
    EVT_BUTTON(wxID_OK, CSettingsDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, CSettingsDialog::OnCancel)
    EVT_LISTBOOK_PAGE_CHANGING(ID_LISTBOOK, CSettingsDialog::OnPageChanging)
wxEND_EVENT_TABLE()
// clang-format on

CSettingsDialog::CSettingsDialog(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : wxDialog(parent, wxID_ANY, GetCaption())
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_book = new wxListbook(this, ID_LISTBOOK, wxDefaultPosition, wxDefaultSize, wxLB_LEFT);
    auto* icons = new wxImageList(kIconSize, kIconSize, true);
    for (const char* name : kIcons)
        icons->Add(LoadBitmapAtSize(name, kIconSize));
    m_book->AssignImageList(icons);

    m_user = new CUserSettings(m_book, wxID_ANY);
    m_jurnal = new CJurnalSettings(m_book, wxID_ANY);
    m_language = new CLangSettings(m_book, wxID_ANY);
    // The last argument is an index into kIcons, which is why it skips 1; the calls must stay in
    // the order of the PAGE_ enum.
    m_book->AddPage(m_user, _(L"Личное"), true, 0);
    m_book->AddPage(m_jurnal, _(L"Журнал"), false, 2);
    m_book->AddPage(m_language, _(L"Язык"), false, 3);
    // Room for every entry of the list (an icon over its caption), however short the pages are.
    wxListView* list = m_book->GetListView();
    NameList(list, GetCaption());
    const int entry = kIconSize + list->GetCharHeight() + kListMargin;
    // With a character height of 16 an entry takes 32 + 16 + 16 = 64 pixels, so three pages ask
    // for 3 * 64 + 16 = 208; -1 leaves the width to the sizer.
    m_book->SetMinSize(wxSize(-1, PAGE_COUNT * entry + kListMargin));

    top->Add(m_book, 1, wxEXPAND | wxALL, 4);
    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, 1);
    top->Add(MakeOkCancelRow(this), 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);
    CentreOnParent(wxBOTH);
}

wxString CSettingsDialog::GetCaption()
{
    return _(L"Настройка программы");
}

bool CSettingsDialog::Execute()
{
    return ShowModal() == wxID_OK;
}

bool CSettingsDialog::IsLanguageChanged() const
{
    return m_language->IsLanguageChanged();
}

// Null for an index outside the pages, such as the -1 a book reports without a selection; both
// handlers test for it.
CPrefsPage* CSettingsDialog::GetPage(int index) const
{
    CPrefsPage* pages[PAGE_COUNT] = {m_user, m_jurnal, m_language};
    return index >= 0 && index < PAGE_COUNT ? pages[index] : nullptr;
}

void CSettingsDialog::OnOK(wxCommandEvent&)
{
    if (CPrefsPage* shown = GetPage(m_book->GetSelection()); shown && !shown->ValidatePage())
        return;
    int saved = 0;
    // Stops at the first page that fails, so `saved` is both the number of pages stored and the
    // index of the failing one.
    while (saved < PAGE_COUNT && GetPage(saved)->SavePage())
        ++saved;
    if (saved == PAGE_COUNT && COptions::SaveAll())
    {
        EndModal(wxID_OK);
        return;
    }
    // All or nothing: what the pages before the failure stored is put back, last first.
    for (int i = saved; i-- > 0;)
        GetPage(i)->UndoSave();
    // ChangeSelection sends no page-changing event, so OnPageChanging cannot veto the jump. If
    // page 1 fails, `saved` is 1: page 0 has been undone and page 1 is shown.
    if (saved < PAGE_COUNT)
        m_book->ChangeSelection(saved);
    else
        ShowSettingsNotWritten(this, GetTitle());
}

void CSettingsDialog::OnCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}

void CSettingsDialog::OnPageChanging(wxBookCtrlEvent& event)
{
    CPrefsPage* leaving = GetPage(event.GetOldSelection());
    if (leaving && !leaving->ValidatePage())
        event.Veto();
}
