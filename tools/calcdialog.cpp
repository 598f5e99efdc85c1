/*
 * Provides the common window of the calculators: it holds the inputs, shows the schedule as HTML,
 * and saves or prints it. The constructor only creates the panes; a derived class then adds its
 * inputs, and FinishLayout splits, sizes and fills the window. Display, saving and printing each
 * ask the virtual BuildSchedule for the document again, so no copy is kept that could go stale.
 * Size changes lead to GrowToInputs, which runs later, once the layout has settled.
 */
#include "tools/calcdialog.h"

#include "core/htmltext.h"
#include "gui/accessiblenames.h"
#include "gui/closekey.h"
#include "gui/htmlprinting.h"
#include "gui/pagetools.h"
#include "gui/savepath.h"
#include "gui/screenfit.h"

#include "core/moneyutils.h"
#include "gui/bitmaps.h"
#include "tools/calc/schedulefile.h"

#include <algorithm>
#include <cmath>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/html/htmlwin.h>
#include <wx/html/htmprint.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace
{
const int kBorder = 2;
// In months, so a schedule from the term control has at most 1200 rows, a hundred years.
const int kMaxTerm = 1200;

} // namespace

wxBEGIN_EVENT_TABLE(CCalcDialog, wxDialog)
    EVT_BUTTON(wxID_SAVE, CCalcDialog::OnSave)
    EVT_BUTTON(wxID_PRINT, CCalcDialog::OnPrint)
    EVT_SIZE(CCalcDialog::OnSize)
    EVT_CHAR_HOOK(CCalcDialog::OnCharHook)
wxEND_EVENT_TABLE()

CCalcDialog::CCalcDialog(wxWindow* parent, wxWindowID id, const wxString& title, CalcGeometry& geometry)
    : wxDialog(parent, id, title, geometry.position, geometry.size,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX, "dialog"),
      m_geometry(geometry), m_place(this, geometry.position)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    BuildToolbar(sizer);

    // Both panes are created here but not yet split: the sash position depends on the width of
    // inputs that the derived constructor has still to add.
    m_splitter = MakePaneSplitter(this);
    m_panel = new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    m_html = new wxHtmlWindow(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxHW_SCROLLBAR_AUTO | wxBORDER_STATIC, "htmlWindow");
    SetAccessibleName(m_html, title);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    m_inputBox = new wxStaticBoxSizer(wxVERTICAL, m_panel);
    panelSizer->Add(m_inputBox, 0, wxEXPAND | wxALL, kBorder);
    m_panel->SetSizer(panelSizer);
    sizer->Add(m_splitter, 1, wxEXPAND | wxALL, kBorder);
    SetSizer(sizer);
}

CCalcDialog::~CCalcDialog()
{
    // The child windows are destroyed by the base class destructor, which runs after this body, so
    // the splitter can still be asked for its sash.
    m_geometry.size = GetSize();
    m_geometry.sash = m_splitter->GetSashPosition();
}

void CCalcDialog::BuildToolbar(wxSizer* sizer)
{
    sizer->Add(MakeToolRow(this, {{wxID_SAVE, "tool_save", _(L"Сохранить")},
                                  {wxID_PRINT, "tool_print", _(L"Печать")}}),
               0, wxEXPAND | wxALL, 4);
}

wxWindow* CCalcDialog::GetInputParent() const
{
    // wxWidgets expects controls inside a static box sizer to be children of the box itself, not
    // of the panel around it.
    return m_inputBox->GetStaticBox();
}

void CCalcDialog::AddInput(const wxString& label, wxWindow* control)
{
    auto* caption = new wxStaticText(GetInputParent(), wxID_ANY, label);
    LabelField(caption, control);
    m_inputBox->Add(caption, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kBorder);
    m_inputBox->Add(control, 0, wxEXPAND | wxALL, kBorder);
}

// The validator only filters what is typed; a text of permitted characters may still be no number,
// which AcceptNumber finds out.
wxTextCtrl* CCalcDialog::AddNumberField(const wxString& label, wxWindowID id, double value,
                                        const wxString& name)
{
    // ChangeValue: no text event while the dialog is being built.
    auto* field = new wxTextCtrl(GetInputParent(), id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxTE_RIGHT, wxTextValidator(wxFILTER_NUMERIC), name);
    field->ChangeValue(FormatUnits(value));
    AddInput(label, field);
    return field;
}

wxSpinCtrl* CCalcDialog::AddTermControl(const wxString& label, wxWindowID id, int value, const wxString& name)
{
    // Brings a starting value into the control's range: 0 becomes 1 and 5000 becomes 1200.
    const int term = value < 1 ? 1 : (value > kMaxTerm ? kMaxTerm : value);
    auto* spin = new wxSpinCtrl(GetInputParent(), id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS | wxALIGN_RIGHT, 1, kMaxTerm, term, name);
    AddInput(label, spin);
    return spin;
}

wxChoice* CCalcDialog::AddChoice(const wxString& label, wxWindowID id, const wxString& first,
                                 const wxString& second, int selection, const wxString& name)
{
    const wxString items[] = {first, second};
    auto* choice = new wxChoice(GetInputParent(), id, wxDefaultPosition, wxDefaultSize, 2, items, 0,
                                wxDefaultValidator, name);
    // Any value other than 1 selects the first item, so an out-of-range selection cannot leave the
    // choice blank.
    choice->SetSelection(selection == 1 ? 1 : 0);
    AddInput(label, choice);
    return choice;
}

// Has to be called from the derived constructor after all inputs exist: it measures them, and
// Recalculate calls BuildSchedule, which is pure virtual while the base constructor runs.
void CCalcDialog::FinishLayout()
{
    // The larger width wins: a remembered sash of 150 with a panel that needs 210 gives 210.
    m_splitter->SplitVertically(m_panel, m_html, std::max(m_geometry.sash, m_panel->GetBestSize().x));
    Layout();
    // Never smaller than every input needs: the toolbar, the whole input panel and a pane for the
    // schedule.
    const wxSize panel = m_panel->GetBestSize();
    // The splitter's minimum goes into the dialog's best size, so it must be set before
    // GetBestSize is called below.
    m_splitter->SetMinSize(wxSize(panel.x + m_splitter->GetSashSize() + kMinPaneSize, panel.y + 2 * kBorder));
    const wxSize needed = GetBestSize();
    SetMinSize(needed);
    // The remembered size is only ever enlarged, each dimension on its own.
    SetSize(wxSize(std::max(GetSize().x, needed.x), std::max(GetSize().y, needed.y)));
    Layout();
    m_place.Apply();
    Recalculate();
    CallAfter(&CCalcDialog::GrowToInputs);
}

void CCalcDialog::OnSize(wxSizeEvent& event)
{
    event.Skip(); // laid out by the sizer
    // The sizer lays the dialog out after this handler has returned, so measuring now would see
    // the old positions.
    CallAfter(&CCalcDialog::GrowToInputs);
}

void CCalcDialog::OnCharHook(wxKeyEvent& event)
{
    CloseOnEscape(this, event);
}

void CCalcDialog::GrowToInputs()
{
    // The box's frame is measured only once the dialog is on the screen, and it is final only once the
    // toolkit has laid the shown dialog out: an early call may find nothing missing yet.
    const int boxBottom = m_inputBox->GetStaticBox()->GetScreenRect().GetBottom();
    // GetBottom is the last pixel inside the box, hence the + 1; the two borders are those below
    // the box and below the splitter. With the box ending at 629 and the client area at 620, 629 +
    // 1 + 4 - 620 = 14 pixels are missing.
    const int missing = boxBottom + 1 + 2 * kBorder - ClientToScreen(wxPoint(0, GetClientSize().y)).y;
    // Growing the dialog causes another size event and so another call; this return ends the chain
    // once the box fits.
    if (missing <= 0)
        return;
    // The minimum grows by the same amount, so that the user cannot shrink the dialog back over
    // the inputs.
    SetMinSize(GetMinSize() + wxSize(0, missing));
    SetSize(GetSize() + wxSize(0, missing));
    KeepInWorkArea(this);
}

bool CCalcDialog::AcceptNumber(wxTextCtrl* field, double* value)
{
    const wxString text = field->GetValue();
    if (!CheckNumber(text))
    {
        field->SetForegroundColour(wxColour(255, 0, 0));
        field->Refresh();
        return false;
    }
    *value = StrToDouble(text);
    // Takes away the red of an earlier rejected text; Refresh makes the new colour visible.
    field->SetForegroundColour(GetForegroundColour());
    field->Refresh();
    return true;
}

void CCalcDialog::Recalculate()
{
    const wxString schedule = BuildSchedule();
    m_html->SetPage(schedule);
    // Only an empty text turns Save off. A document that carries just a message counts as a
    // schedule here and can be saved.
    EnableWithReason(FindWindow(wxID_SAVE), !schedule.empty(), _(L"Нет расчёта для сохранения"));
}

bool CCalcDialog::SaveSchedule(const wxString& path) const
{
    const wxString schedule = BuildSchedule();
    return !schedule.empty() && SaveScheduleFile(path, schedule);
}

void CCalcDialog::OnSave(wxCommandEvent&)
{
    if (BuildSchedule().empty())
        return; // the command is off while there is nothing to save
    const wxString title = _(L"Сохранение результатов");
    const wxString path = ChooseSavePath(this, title, _(L"Веб-страница (*.html)|*.html"));
    // An empty path ends the command without a message; the error box is for a save that was tried
    // and failed.
    if (!path.empty() && !SaveSchedule(path))
        wxMessageBox(_(L"Не удалось сохранить результаты"), title, wxOK | wxICON_ERROR, this);
}

wxHtmlEasyPrinting* CCalcDialog::GetPrinting()
{
    return GetPrintingFor(this, m_ownPrinting);
}

void CCalcDialog::OnPrint(wxCommandEvent&)
{
    wxHtmlEasyPrinting* printing = GetPrinting();
    // Without a printing object the command does nothing.
    if (!printing)
        return;
    printing->SetHeader(_(L"Печать результатов"), wxPAGE_ALL);
    // A schedule's table is wider than it is long: landscape, for this preview only (the preview
    // keeps a copy of the print settings, the printing object is shared with the pages).
    wxPrintData* data = printing->GetPrintData();
    const wxPrintOrientation orientation = data->GetOrientation();
    data->SetOrientation(wxLANDSCAPE);
    PreviewPaged(*printing, BuildSchedule());
    data->SetOrientation(orientation);
}
