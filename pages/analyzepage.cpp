/*
 * Turns the state of the parameter panel into one call of the analysis engine. The constructor
 * builds the controls and fills the two tree popups but runs no analysis; that starts with
 * RefreshData or with a change of a parameter. Every handler ends in RefreshView, which reads the
 * parameters afresh from the controls, so no copy of them is kept. Positions in the lists are
 * themselves the numbers passed on, and the kind of analysis decides which rows are shown, which
 * option boxes are enabled and which tree supplies the uid.
 */
#include "pages/analyzepage.h"

#include "analysis/analyze.h"
#include "core/clock.h"
#include "core/options.h"
#include "dbengine/database.h"
#include "gui/accessiblenames.h"
#include "gui/combotree.h"
#include "gui/pagetools.h"
#include "gui/savepath.h"
#include "gui/sidepanel.h"
#include "gui/statustext.h"
#include "library/chart/chart.h"
#include "pages/analyzechart.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
// These ids must be defined above the event table, which takes their values when the file's static
// objects are initialised, in the order they are written.
const wxWindowID ID_ANALYZE_TYPE = wxWindow::NewControlId();
const wxWindowID ID_ANALYZE_DATE = wxWindow::NewControlId();
const wxWindowID ID_ANALYZE_PERIOD = wxWindow::NewControlId();
const wxWindowID ID_ANALYZE_INTERVAL = wxWindow::NewControlId();
const wxWindowID ID_ANALYZE_ACCOUNT = wxWindow::NewControlId();
const wxWindowID ID_ANALYZE_BILL = wxWindow::NewControlId();
const wxWindowID ID_ANALYZE_WITH_DEBTS = wxWindow::NewControlId();
const wxWindowID ID_ANALYZE_HIGHLIGHT_PROFIT = wxWindow::NewControlId();
const wxWindowID ID_ANALYZE_SHOW_PERCENT = wxWindow::NewControlId();
const wxWindowID ID_ANALYZE_SHOW_AVERAGE = wxWindow::NewControlId();
const wxWindowID ID_ANALYZE_SHOW_TREND = wxWindow::NewControlId();

// Rows of the "Параметры" box.
enum
{
    // Positions in m_paramSizer counted from 0, captions included: type 0 and 1, date 2 and 3,
    // period 4 and 5, interval 6 and 7, the shared caption 8, then the two combos 9 and 10. A row
    // added to BuildPanel before the last one shifts these numbers, and ShowRowsOfKind would then
    // hide the wrong rows.
    ROW_INTERVAL_CAPTION = 6,
    ROW_INTERVAL = 7,
    ROW_ACCOUNTS = 9,
    ROW_BILLS = 10
};

// The selected index goes to the engine as the kind and is compared with the ANALYZE_ constants,
// so the order of the texts must follow their values.
const wchar_t* const kKinds[] = {wxTRANSLATE(L"остатки"), wxTRANSLATE(L"приход/расход"),
                                 wxTRANSLATE(L"долги"), wxTRANSLATE(L"приход"), wxTRANSLATE(L"расход")};
// The index is passed on as the period and is also the first interval offered, so this list and
// kIntervals must keep matching positions.
const wchar_t* const kPeriods[] = {wxTRANSLATE(L"все"), wxTRANSLATE(L"последний год"),
                                   wxTRANSLATE(L"последний месяц"), wxTRANSLATE(L"последняя неделя")};
// The period of index p offers the intervals from index p on.
const wchar_t* const kIntervals[] = {wxTRANSLATE(L"ежегодно"), wxTRANSLATE(L"ежемесячно"),
                                     wxTRANSLATE(L"еженедельно"), wxTRANSLATE(L"ежедневно")};

// The option boxes: their bit, text, and the kinds that enable them (bit k for kind k).
struct TOption
{
    int flag;
    // A pointer, read only when the box is created or looked up, so the table holds no second copy
    // of an id.
    const wxWindowID* id;
    const wchar_t* text;
    int kinds;
};
// Tested with 1 << kind: a kind with value 2 is enabled by a mask that has bit 4 set.
const int kTimeKinds = 1 << ANALYZE_BALANCE | 1 << ANALYZE_INCOME_EXPENSE | 1 << ANALYZE_DEBTS;
const int kShareKinds = 1 << ANALYZE_INCOME | 1 << ANALYZE_EXPENSE;
// In the order of the "Дополнительно" box.
const TOption kOptions[] = {
    {ANALYZE_SHOW_AVERAGE, &ID_ANALYZE_SHOW_AVERAGE, wxTRANSLATE(L"Показать среднее"), kTimeKinds},
    {ANALYZE_SHOW_TREND, &ID_ANALYZE_SHOW_TREND, wxTRANSLATE(L"Показать тенденцию"), kTimeKinds},
    {ANALYZE_WITH_DEBTS, &ID_ANALYZE_WITH_DEBTS, wxTRANSLATE(L"Учитывать долги"),
     1 << ANALYZE_INCOME_EXPENSE | kShareKinds},
    {ANALYZE_HIGHLIGHT_PROFIT, &ID_ANALYZE_HIGHLIGHT_PROFIT, wxTRANSLATE(L"Выделять прибыль"),
     1 << ANALYZE_INCOME_EXPENSE},
    {ANALYZE_SHOW_PERCENT, &ID_ANALYZE_SHOW_PERCENT, wxTRANSLATE(L"Показывать в процентах"), kShareKinds},
};

// The texts are only marked by wxTRANSLATE in the tables; the lookup happens here, when the page
// is built, in the language then in force.
wxArrayString Translated(const wchar_t* const* texts, size_t count)
{
    wxArrayString items;
    for (size_t i = 0; i < count; ++i)
        items.Add(wxGetTranslation(texts[i]));
    return items;
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CPageAnalyze, CPage)
    EVT_BUTTON(wxID_SAVE, CPageAnalyze::OnSave)
    EVT_BUTTON(wxID_PRINT, CPageAnalyze::OnPrint)
    EVT_CHOICE(ID_ANALYZE_TYPE, CPageAnalyze::OnTypeChanged)
    EVT_DATE_CHANGED(ID_ANALYZE_DATE, CPageAnalyze::OnDateChanged)
    EVT_CHOICE(ID_ANALYZE_PERIOD, CPageAnalyze::OnPeriodChanged)
    EVT_CHOICE(ID_ANALYZE_INTERVAL, CPageAnalyze::OnParameter)
    EVT_CHECKBOX(ID_ANALYZE_WITH_DEBTS, CPageAnalyze::OnParameter)
    EVT_CHECKBOX(ID_ANALYZE_HIGHLIGHT_PROFIT, CPageAnalyze::OnParameter)
    EVT_CHECKBOX(ID_ANALYZE_SHOW_PERCENT, CPageAnalyze::OnParameter)
    EVT_CHECKBOX(ID_ANALYZE_SHOW_AVERAGE, CPageAnalyze::OnParameter)
    EVT_CHECKBOX(ID_ANALYZE_SHOW_TREND, CPageAnalyze::OnParameter)
    EVT_COMBOBOX(ID_ANALYZE_ACCOUNT, CPageAnalyze::OnParameter)
    EVT_COMBOBOX(ID_ANALYZE_BILL, CPageAnalyze::OnParameter)
wxEND_EVENT_TABLE()
// clang-format on

CPageAnalyze::CPageAnalyze(wxWindow* parent, wxWindowID id) : CPage(parent, id)
{
    // The order matters: FillTrees needs the popups made by BuildPanel, and ShowRowsOfKind needs
    // the chart, the panel's sizer and the option boxes. The sash position 0 asks for an even
    // split, which stands until LoadLayout sets the stored width.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    BuildToolRow(sizer);
    m_splitter = MakePaneSplitter(this);
    m_chart = new CChart(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_STATIC);
    m_chart->SetTitleFont(wxFont(16, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    wxWindow* panel = BuildPanel();
    m_splitter->SplitVertically(panel, m_chart, 0);
    sizer->Add(m_splitter, 1, wxEXPAND | wxTOP, 3);
    FillTrees();
    ShowRowsOfKind();
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
}

void CPageAnalyze::BuildToolRow(wxSizer* sizer)
{
    sizer->Add(MakeToolRow(this, {{wxID_SAVE, "tool_save", _(L"Сохранить")},
                                  {wxID_PRINT, "tool_print", _(L"Печать")}}),
               0, wxEXPAND | wxALL, 4);
}

wxWindow* CPageAnalyze::BuildPanel()
{
    wxScrolledWindow* panel = MakeSidePanel(m_splitter, "panel");
    m_panelSizer = new wxBoxSizer(wxVERTICAL);
    m_paramSizer = new wxStaticBoxSizer(wxVERTICAL, panel, _(L"Параметры"));
    wxWindow* box = m_paramSizer->GetStaticBox();
    // The latest caption, shared by the two lambdas: each control is labelled with the caption
    // added before it, so a caption must come before its control.
    wxStaticText* last = nullptr;
    auto caption = [&](const wxString& text)
    {
        last = new wxStaticText(box, wxID_ANY, text);
        m_paramSizer->Add(last, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 2);
    };
    auto control = [&](wxWindow* window)
    {
        LabelField(last, window);
        m_paramSizer->Add(window, 0, wxEXPAND | wxALL, 2);
    };

    caption(_(L"Тип анализа"));
    m_type = new wxChoice(box, ID_ANALYZE_TYPE, wxDefaultPosition, wxDefaultSize,
                          Translated(kKinds, WXSIZEOF(kKinds)), 0, wxDefaultValidator, "choice");
    control(m_type);
    caption(_(L"Дата анализа"));
    m_date = new wxDatePickerCtrl(box, ID_ANALYZE_DATE, GetNow().GetDateOnly(), wxDefaultPosition,
                                  wxDefaultSize, wxDP_DROPDOWN, wxDefaultValidator, "datectrl");
    control(m_date);
    caption(_(L"Период анализа"));
    m_period = new wxChoice(box, ID_ANALYZE_PERIOD, wxDefaultPosition, wxDefaultSize,
                            Translated(kPeriods, WXSIZEOF(kPeriods)), 0, wxDefaultValidator, "choice");
    control(m_period);
    caption(_(L"Интервал"));
    // Created empty; FillIntervals adds the rows once a period is selected.
    m_interval = new wxChoice(box, ID_ANALYZE_INTERVAL, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                              wxDefaultValidator, "choice");
    control(m_interval);
    caption(_(L"Анализировать"));
    m_accountCombo = MakeComboTree(box, ID_ANALYZE_ACCOUNT, wxDefaultSize, "COMBOCTRL", 250, m_accountTree);
    control(m_accountCombo);
    // No caption of its own: both combos stand under the same one, since just one of them is shown
    // at a time.
    m_billCombo = MakeComboTree(box, ID_ANALYZE_BILL, wxDefaultSize, "COMBOCTRL", 250, m_billTree);
    control(m_billCombo);
    // Must be taken while the last caption is still the combos' one; ShowRowsOfKind ties it to
    // whichever combo is visible.
    m_subjectCaption = last;
    m_panelSizer->Add(m_paramSizer, 0, wxEXPAND | wxALL, 2);

    auto* extra = new wxStaticBoxSizer(wxVERTICAL, panel, _(L"Дополнительно"));
    // Filled by index alongside kOptions, so both must keep the same order; a new option needs an
    // entry in each.
    wxCheckBox** boxes[] = {&m_showAverage, &m_showTrend, &m_withDebts, &m_highlightProfit, &m_showPercent};
    for (size_t i = 0; i < WXSIZEOF(kOptions); ++i)
    {
        *boxes[i] = new wxCheckBox(extra->GetStaticBox(), *kOptions[i].id, wxGetTranslation(kOptions[i].text),
                                   wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "check");
        extra->Add(*boxes[i], 0, wxEXPAND | wxALL, 2);
    }
    m_panelSizer->Add(extra, 0, wxEXPAND | wxALL, 2);
    panel->SetSizer(m_panelSizer); // fitted to its rows by ShowRowsOfKind

    // Selecting from code sends no choice event, so nothing is analysed here. The period must be
    // selected before FillIntervals, which reads it.
    m_type->SetSelection(ANALYZE_BALANCE);
    m_period->SetSelection(ANALYZE_PERIOD_YEAR);
    FillIntervals();
    return panel;
}

wxCheckBox* CPageAnalyze::GetOption(int index) const
{
    // This order differs from that of kOptions, so an index valid here does not name the same row
    // there. An index outside 0 to 4 gives null.
    wxCheckBox* const byBit[] = {m_withDebts, m_highlightProfit, m_showPercent, m_showAverage, m_showTrend};
    return index >= 0 && index < 5 ? byBit[index] : nullptr;
}

// Keeps each popup's choice when it still exists; otherwise the root row.
void CPageAnalyze::FillTrees()
{
    // The ids are read before Populate replaces the rows. Afterwards the selected id is compared
    // as well as the result of SelectById, so a selection that ended on another row also falls
    // back to id 0.
    const int account = m_accountTree->GetSelectedId();
    const int bill = m_billTree->GetSelectedId();
    m_accountTree->Populate(COMBOTREE_ACCOUNTS, GetCurrentUserId(), false, false);
    m_billTree->Populate(COMBOTREE_BILLS, 0, false, false);
    if (!m_accountTree->SelectById(account) || m_accountTree->GetSelectedId() != account)
        m_accountTree->SelectById(0);
    if (!m_billTree->SelectById(bill) || m_billTree->GetSelectedId() != bill)
        m_billTree->SelectById(0);
}

void CPageAnalyze::FillIntervals()
{
    // The clamp turns "nothing selected" (-1) into 0 before the value becomes an unsigned index.
    // Period 2 leaves the rows weekly and daily, period 3 just daily. The first row is then
    // selected, so a change of period drops the earlier choice of interval.
    const int period = std::clamp(m_period->GetSelection(), 0, static_cast<int>(WXSIZEOF(kIntervals)) - 1);
    m_interval->Clear();
    for (size_t i = static_cast<size_t>(period); i < WXSIZEOF(kIntervals); ++i)
        m_interval->Append(wxGetTranslation(kIntervals[i]));
    m_interval->SetSelection(0);
}

void CPageAnalyze::ShowRowsOfKind()
{
    // Applies the selected kind to the panel without running the analysis. The comparison below
    // relies on the three time kinds being numbered before the two share kinds.
    const int kind = m_type->GetSelection();
    const bool timeKind = kind <= ANALYZE_DEBTS;
    m_paramSizer->Show(ROW_INTERVAL_CAPTION, timeKind);
    m_paramSizer->Show(ROW_INTERVAL, timeKind);
    m_paramSizer->Show(ROW_ACCOUNTS, kind == ANALYZE_BALANCE);
    m_paramSizer->Show(ROW_BILLS, kind != ANALYZE_BALANCE);
    // The caption must name the combo the user can see, so the label moves with the kind.
    LabelField(m_subjectCaption, kind == ANALYZE_BALANCE ? m_accountCombo : m_billCombo);
    SetAccessibleName(m_chart, m_type->GetStringSelection());
    for (size_t i = 0; i < WXSIZEOF(kOptions); ++i)
    {
        wxCheckBox* box = wxDynamicCast(FindWindow(*kOptions[i].id), wxCheckBox);
        if (box)
        {
            // For the income/expense kind this enables average, trend, debts and profit and
            // disables percent. A disabled box keeps its tick, so going back to an earlier kind
            // restores the user's choice.
            EnableWithReason(box, (kOptions[i].kinds & (1 << kind)) != 0,
                             _(L"Не используется для этого типа анализа"));
            box->Refresh();
        }
    }
    // Comes last, since showing and hiding rows changes the height the panel needs.
    RefitSidePanel(m_panelSizer);
}

int CPageAnalyze::GetFlags() const
{
    // Walks the table that created the boxes, so an option added there is read here without
    // further change.
    int flags = 0;
    for (const TOption& option : kOptions)
    {
        const wxCheckBox* box = wxDynamicCast(FindWindow(*option.id), wxCheckBox);
        if (box && box->GetValue())
            flags |= option.flag; // a ticked box counts also while disabled
    }
    return flags;
}

int CPageAnalyze::GetInterval() const
{
    // The interval list starts at the period's index, so the sum is the index in kIntervals:
    // period 1 with its second row and period 2 with its first row both give 2, weekly.
    return m_period->GetSelection() + m_interval->GetSelection();
}

int CPageAnalyze::GetUid() const
{
    // The hidden combo keeps its choice, but it does not reach the engine.
    const CComboTree* tree = m_type->GetSelection() == ANALYZE_BALANCE ? m_accountTree : m_billTree;
    return tree->GetSelectedId();
}

void CPageAnalyze::RefreshData()
{
    // Lifts the minimum set by LoadLayout, which would otherwise stop the user from making the
    // panel narrower than its stored width.
    m_splitter->SetMinimumPaneSize(kMinPaneSize);
    if (m_accountTree && m_billTree)
        FillTrees();
    RefreshView();
}

void CPageAnalyze::RefreshView()
{
    if (!m_chart || !m_type || !m_date || !m_period || !m_interval || !m_showTrend || !m_accountTree ||
        !m_billTree)
        return; // events that arrive while the page is being built
    ShowStatusText(this, _(L"Анализ..."));
    // The chart overload of Analyze; -1 fills the argument it does not read.
    Analyze(m_chart, m_type->GetSelection(), m_date->GetValue(), m_period->GetSelection(), GetInterval(),
            GetFlags(), -1, GetUid());
    // The average and trend switches are set after the redraw that SetType causes, so the chart is
    // drawn once more with them.
    m_chart->Redraw();
    ShowStatusText(this, wxString());
}

bool CPageAnalyze::LoadLayout()
{
    // A negative stored width is taken as 0. The width is also made the minimum pane size, which
    // holds the sash there until RefreshData lowers it.
    const int width = std::max(0, COptions::GetInt(OPT_PAGE_ANALYSE_PANEL_WIDTH));
    m_splitter->SetMinimumPaneSize(width);
    m_splitter->SetSashPosition(width);
    m_splitter->UpdateSize();
    return true;
}

bool CPageAnalyze::SaveLayout()
{
    COptions::SetInt(OPT_PAGE_ANALYSE_PANEL_WIDTH, m_splitter->GetSashPosition());
    return true;
}

void CPageAnalyze::ReleaseData()
{
    // The page itself stays usable: RefreshData fills the popups and the chart again. The combos
    // hold their shown text apart from the tree rows, so it is cleared separately.
    m_chart->ClearItems();
    m_chart->SetTitle(wxString());
    m_chart->Redraw();
    m_accountTree->DeleteAllItems();
    m_billTree->DeleteAllItems();
    m_accountCombo->SetText(wxString());
    m_billCombo->SetText(wxString());
}

void CPageAnalyze::OnSave(wxCommandEvent&)
{
    const wxString title = _(L"Сохранение анализа");
    ShowStatusText(this, title);
    const wxString path = ChooseSavePath(
        this, title, _(L"Рисунок PNG (*.png)|*.png|Рисунок JPEG (*.jpg)|*.jpg|Рисунок BMP (*.bmp)|*.bmp"));
    // No path means there is nothing to write; the status line is cleared so that the title of the
    // operation does not stay there.
    if (path.empty())
    {
        ShowStatusText(this, wxString());
        return;
    }
    if (m_chart->SaveToFile(path))
        ShowStatusText(this, _(L"Анализ сохранён"));
    else
        ShowStatusText(this, _(L"Не удалось сохранить") + path);
}

void CPageAnalyze::OnPrint(wxCommandEvent&)
{
    ShowStatusText(this, _(L"Печать анализа"));
    m_chart->Print();
    ShowStatusText(this, wxString());
}

void CPageAnalyze::OnTypeChanged(wxCommandEvent&)
{
    // The rows are switched first, then the analysis runs with the uid from the tree that belongs
    // to the new kind.
    ShowRowsOfKind();
    RefreshView();
}

void CPageAnalyze::OnPeriodChanged(wxCommandEvent&)
{
    // The intervals must be refilled before the analysis. With period 0 and its fourth row
    // selected, a move to period 3 without the refill would give 3 + 3 = 6, past the last
    // interval, 3.
    FillIntervals();
    RefreshView();
}

void CPageAnalyze::OnParameter(wxCommandEvent&)
{
    RefreshView();
}

void CPageAnalyze::OnDateChanged(wxDateEvent&)
{
    // Separate from OnParameter because the date picker sends its own event class.
    RefreshView();
}
