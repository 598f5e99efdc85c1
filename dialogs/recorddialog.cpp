/*
 * Holds what the dialogs for tree records have in common: the rows for group, name and colour, the
 * button row and the handling of OK. The grid has to be built first, because loading the fields
 * and setting up the group row work on its controls; RunModal comes last. OK runs CheckFields and
 * then Commit, and closes the dialog only when both succeed.
 */
#include "dialogs/recorddialog.h"

#include "dbengine/tables/treetable.h"
#include "gui/accessiblenames.h"
#include "gui/combotree.h"
#include "gui/inputrefusal.h"
#include "gui/pagetools.h"

#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/combo.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(CTreeRecordDialog, wxDialog)
    EVT_BUTTON(wxID_OK, CTreeRecordDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, CTreeRecordDialog::OnCancel)
wxEND_EVENT_TABLE()

CTreeRecordDialog::CTreeRecordDialog(wxWindow* parent, wxWindowID id, const wxSize& size,
                                     wxPoint& lastPosition, const wxString& saveFailed)
    : wxDialog(parent, id, wxEmptyString, lastPosition, size, wxDEFAULT_DIALOG_STYLE),
      m_place(this, lastPosition), m_saveFailed(saveFailed)
{
}

CTreeRecordDialog::~CTreeRecordDialog() = default;

void CTreeRecordDialog::BuildGridWithCommonRows(int kind, int mask)
{
    m_grid = new wxFlexGridSizer(2, 4, 4);
    m_grid->AddGrowableCol(1);
    const int labelFlags = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;

    // This row must stay the first one: SetupGroupRow hides it as grid items 0 and 1.
    wxStaticText* caption = new wxStaticText(this, wxID_ANY, _(L"Группа"));
    m_grid->Add(caption, 0, labelFlags);
    m_groupCombo = MakeComboTree(this, wxID_ANY, wxSize(150, -1), "group", 150, m_groupTree);
    m_groupTree->Populate(kind, mask, true, false);
    m_grid->Add(m_groupCombo, 0, wxEXPAND);
    LabelField(caption, m_groupCombo);

    caption = new wxStaticText(this, wxID_ANY, wxGETTEXT_IN_CONTEXT("caption", L"Наименование"));
    m_grid->Add(caption, 0, labelFlags);
    m_name = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, -1), 0,
                            wxDefaultValidator, "name");
    m_name->SetMaxLength(TREE_NAME_WIDTH);
    m_grid->Add(m_name, 0, wxEXPAND);
    LabelField(caption, m_name);

    caption = new wxStaticText(this, wxID_ANY, wxGETTEXT_IN_CONTEXT("caption", L"Цвет"));
    m_grid->Add(caption, 0, labelFlags);
    m_colour = new wxColourPickerCtrl(this, wxID_ANY, wxColour(0, 255, 0), wxDefaultPosition, wxDefaultSize,
                                      wxCLRP_DEFAULT_STYLE, wxDefaultValidator, "colour");
    m_grid->Add(m_colour, 0);
    LabelField(caption, m_colour);
}

wxSizer* CTreeRecordDialog::MakeButtons()
{
    return MakeOkCancelRow(this);
}

void CTreeRecordDialog::LoadCommonFields(int group, const wxString& name, wxUint32 colour)
{
    m_groupTree->SelectById(group);
    m_name->SetValue(name);
    // The number holds red in its lowest byte, so 255 is pure red; GetRGB in EnteredColour gives
    // the same layout back.
    m_colour->SetColour(wxColour(colour));
}

wxString CTreeRecordDialog::EnteredName() const
{
    return m_name->GetValue();
}

wxUint32 CTreeRecordDialog::EnteredColour() const
{
    return m_colour->GetColour().GetRGB();
}

void CTreeRecordDialog::SetupGroupRow(bool chooseGroup, int parentUid)
{
    if (!chooseGroup)
    {
        // The cast picks the overload that takes an index; a plain 0 could also be a null window
        // or sizer.
        m_grid->Show(size_t(0), false);
        m_grid->Show(size_t(1), false);
    }
    // -1 means that the combo decides. A fixed parent, 0 included, is kept here for GroupForNew.
    m_parentUid = chooseGroup ? -1 : parentUid;
    if (m_isNew)
        m_groupTree->SelectById(parentUid);
}

int CTreeRecordDialog::GroupForNew() const
{
    return m_parentUid >= 0 ? m_parentUid : m_groupTree->GetSelectedId();
}

bool CTreeRecordDialog::RunModal()
{
    // The size is settled only now, since SetupGroupRow may have hidden a row after it was built.
    Layout();
    GetSizer()->Fit(this);
    m_place.Apply();
    return ShowModal() == wxID_OK;
}

void CTreeRecordDialog::OnOK(wxCommandEvent&)
{
    // Nothing is shown here, so CheckFields itself has to tell the user why it refused.
    if (!CheckFields())
        return;
    if (!Commit())
    {
        // The dialog stays open with everything the user entered, so OK can be tried again.
        RefuseInput(FindWindow(wxID_OK), m_saveFailed);
        return;
    }
    EndModal(wxID_OK);
}

void CTreeRecordDialog::OnCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
