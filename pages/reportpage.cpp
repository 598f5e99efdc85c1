/*
 * Shows a report beside the controls that shape it and rebuilds it when one of them changes. Type,
 * date, period and expansion live only in the controls; BuildCurrentReport reads them on each
 * call, and the view, the saved file and the print preview take their document from it. A change
 * of type passes through ShowPeriodRow before the rebuild, because one type has no period. The
 * constructor makes the controls but no report, so the HTML window stays empty until the first
 * refresh. LoadLayout sets a temporary pane minimum that RefreshData replaces, so the layout has
 * to be loaded first.
 */
#include "pages/reportpage.h"

#include "core/clock.h"
#include "core/options.h"
#include "gui/accessiblenames.h"
#include "gui/htmlprinting.h"
#include "gui/pagetools.h"
#include "gui/savepath.h"
#include "gui/sidepanel.h"
#include "gui/statustext.h"
#include "reports/buildreport.h"
#include "reports/reportfile.h"

#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/html/htmlwin.h>
#include <wx/html/htmprint.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace
{
// Statics of one source file are initialised in order of definition, so these ids must stay above
// the event table that reads them.
const wxWindowID ID_REPORT_TYPE = wxWindow::NewControlId();
const wxWindowID ID_REPORT_DATE = wxWindow::NewControlId();
const wxWindowID ID_REPORT_PERIOD = wxWindow::NewControlId();
const wxWindowID ID_REPORT_EXPAND = wxWindow::NewControlId();

// Items of the parameter box: the period's label and choice.
const size_t kPeriodLabelItem = 4;
// BuildParameters adds a caption and a control per row, so row n takes items 2n and 2n + 1: the
// period, row 2, has items 4 and 5. Moving or inserting a row above it shifts both numbers.
const size_t kPeriodChoiceItem = 5;

// An entry's position is the type handed to BuildReport, so the order must agree with constants
// such as REPORT_CURRENT_STATE. wxTRANSLATE only marks the text for the catalogue; MakeChoice
// looks the translation up when the page is built.
const wchar_t* const kTypes[] = {wxTRANSLATE(L"текущий"), wxTRANSLATE(L"по счетам"),
                                 wxTRANSLATE(L"по статьям")};
const wchar_t* const kPeriods[] = {wxTRANSLATE(L"всё"), wxTRANSLATE(L"текущий год"),
                                   wxTRANSLATE(L"текущий месяц"), wxTRANSLATE(L"текущая неделя"),
                                   wxTRANSLATE(L"текущий день")};
// The position is passed on as the expansion: 0 opens no group, 1 to 3 name a level, and 4, the
// last, stands for all.
const wchar_t* const kExpands[] = {wxTRANSLATE(L"не раскрывать"), wxTRANSLATE(L"1 уровня"),
                                   wxTRANSLATE(L"2 уровня"), wxTRANSLATE(L"3 уровня"), wxTRANSLATE(L"все")};

// N is deduced from the array, so adding a text needs no separate count. The selection must be a
// valid index into texts.
template <size_t N>
wxChoice* MakeChoice(wxWindow* parent, wxWindowID id, const char* name, const wchar_t* const (&texts)[N],
                     int selection)
{
    wxArrayString items;
    for (const wchar_t* text : texts)
        items.Add(wxGetTranslation(text));
    auto* choice =
        new wxChoice(parent, id, wxDefaultPosition, wxDefaultSize, items, 0, wxDefaultValidator, name);
    // Setting the selection from code sends no wxEVT_CHOICE, so building the page does not start a
    // report.
    choice->SetSelection(selection);
    return choice;
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CPageReport, CPage)
    EVT_BUTTON(wxID_SAVE, CPageReport::OnSave)
    EVT_BUTTON(wxID_PRINT, CPageReport::OnPrint)
    EVT_CHOICE(ID_REPORT_TYPE, CPageReport::OnTypeChanged)
    EVT_DATE_CHANGED(ID_REPORT_DATE, CPageReport::OnDateChanged)
    EVT_CHOICE(ID_REPORT_PERIOD, CPageReport::OnParameterChanged)
    EVT_CHOICE(ID_REPORT_EXPAND, CPageReport::OnParameterChanged)
wxEND_EVENT_TABLE()
// clang-format on

CPageReport::CPageReport(wxWindow* parent, wxWindowID id) : CPage(parent, id)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    BuildToolRow(sizer);
    m_splitter = MakePaneSplitter(this);
    sizer->Add(m_splitter, 1, wxEXPAND | wxTOP, 3);
    wxWindow* panel = BuildParameters(m_splitter);
    m_html = new wxHtmlWindow(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxBORDER_STATIC | wxHW_SCROLLBAR_AUTO, "html");
    SetAccessibleName(m_html, _(L"Отчёты"));
    m_splitter->SplitVertically(panel, m_html);
    SetSizer(sizer);
    // Needs m_type and both panel sizers, so it comes after BuildParameters; it also gives the
    // panel its first fit.
    ShowPeriodRow();
    Layout();
}

// Defined here, where wxHtmlEasyPrinting is a complete type; the header only declares it, and the
// unique_ptr member could not delete it there.
CPageReport::~CPageReport() = default;

void CPageReport::BuildToolRow(wxSizer* sizer)
{
    sizer->Add(MakeToolRow(this, {{wxID_SAVE, "tool_save", _(L"Сохранить")},
                                  {wxID_PRINT, "tool_print", _(L"Печать")},
                                  {wxID_ANY, nullptr, wxString()}}),
               0, wxEXPAND | wxALL, 4);
}

wxWindow* CPageReport::BuildParameters(wxWindow* parent)
{
    wxScrolledWindow* panel = MakeSidePanel(parent, wxPanelNameStr);
    m_panelSizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, _(L"Параметры"));
    // Kept so that ShowPeriodRow can reach the period's two items by index.
    m_boxSizer = box;
    // The controls are children of the static box itself, not of the panel around it, as wxWidgets
    // advises for a wxStaticBoxSizer.
    wxWindow* owner = box->GetStaticBox();
    m_type = MakeChoice(owner, ID_REPORT_TYPE, "type", kTypes, REPORT_CURRENT_STATE);
    m_date = new wxDatePickerCtrl(owner, ID_REPORT_DATE, GetNow().ResetTime(), wxDefaultPosition,
                                  wxDefaultSize, wxDP_DROPDOWN, wxDefaultValidator, "date");
    m_period = MakeChoice(owner, ID_REPORT_PERIOD, "period", kPeriods, REPORT_PERIOD_MONTH);
    m_expand = MakeChoice(owner, ID_REPORT_EXPAND, "expand", kExpands, 0);
    const std::pair<wxString, wxWindow*> rows[] = {{_(L"Тип отчёта"), m_type},
                                                   {_(L"Дата отчёта"), m_date},
                                                   {_(L"Период отчёта"), m_period},
                                                   {_(L"Раскрывать группы"), m_expand}};
    for (const auto& [label, control] : rows)
    {
        auto* caption = new wxStaticText(owner, wxID_ANY, label);
        LabelField(caption, control);
        // Caption first, then control: the period item numbers at the top rely on this
        // alternation.
        box->Add(caption, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 2);
        box->Add(control, 0, wxEXPAND | wxALL, 2);
    }
    m_panelSizer->Add(box, 0, wxEXPAND | wxALL, 2);
    panel->SetSizer(m_panelSizer); // fitted to its rows by ShowPeriodRow
    return panel;
}

void CPageReport::RefreshData()
{
    // LoadLayout left the saved panel width as the minimum; lowering it here lets the user drag
    // the sash narrower than that.
    m_splitter->SetMinimumPaneSize(kMinPaneSize);
    RefreshView();
}

void CPageReport::RefreshView()
{
    // The pointers start as null, so a refresh that arrives before the controls exist ends here.
    if (!m_html || !m_type || !m_date || !m_period || !m_expand)
        return;
    ShowStatusText(this, _(L"Создание отчета..."));
    m_html->SetPage(BuildCurrentReport());
    ShowStatusText(this, _(L"Просмотр отчета"));
}

wxString CPageReport::BuildCurrentReport() const
{
    return BuildReport(m_type->GetSelection(), m_date->GetValue(), m_period->GetSelection(),
                       m_expand->GetSelection(), -1);
}

bool CPageReport::LoadLayout()
{
    const int width = COptions::GetInt(OPT_PAGE_REPORT_PANEL_WIDTH);
    // Until RefreshData runs, the saved width is also the smallest pane size. Called after
    // RefreshData, this would keep the panel from being narrowed until the next one.
    m_splitter->SetMinimumPaneSize(width);
    m_splitter->SetSashPosition(width, true);
    return true;
}

bool CPageReport::SaveLayout()
{
    COptions::SetInt(OPT_PAGE_REPORT_PANEL_WIDTH, m_splitter->GetSashPosition());
    return true;
}

// The period plays no part in the current state report.
void CPageReport::ShowPeriodRow()
{
    const bool shown = m_type->GetSelection() != REPORT_CURRENT_STATE;
    // Show only marks the items; without the refit that follows, the rows would keep their old
    // places.
    m_boxSizer->Show(kPeriodLabelItem, shown);
    m_boxSizer->Show(kPeriodChoiceItem, shown);
    RefitSidePanel(m_panelSizer);
}

void CPageReport::OnTypeChanged(wxCommandEvent&)
{
    ShowPeriodRow();
    RefreshView();
}

void CPageReport::OnParameterChanged(wxCommandEvent&)
{
    RefreshView();
}

void CPageReport::OnDateChanged(wxDateEvent&)
{
    RefreshView();
}

void CPageReport::OnSave(wxCommandEvent&)
{
    const wxString title = _(L"Сохранение отчёта");
    ShowStatusText(this, title);
    const wxString path = ChooseSavePath(this, title, _(L"Веб-страница (*.html)|*.html"));
    // With no path chosen nothing is written, and the status bar keeps the title.
    if (path.empty())
        return;
    // The document is built after the path is chosen, so a cancelled save costs no report.
    if (!SaveReportFile(path, BuildCurrentReport()))
    {
        wxMessageBox(_(L"Не удалось сохранить отчёт"), title, wxOK | wxICON_ERROR, this);
        ShowStatusText(this, _(L"Не удалось сохранить отчёт"));
        return;
    }
    ShowStatusText(this, _(L"Отчёт успешно сохранён"));
}

void CPageReport::OnPrint(wxCommandEvent&)
{
    ShowStatusText(this, _(L"Печать отчета..."));
    wxHtmlEasyPrinting* printing = GetPrintingFor(this, m_ownPrinting);
    printing->SetHeader(_(L"Печать дерева статей"), wxPAGE_ALL);
    // The preview gets a freshly built document, not the contents of m_html.
    PreviewPaged(*printing, BuildCurrentReport());
    ShowStatusText(this, _(L"Просмотр отчета"));
}
