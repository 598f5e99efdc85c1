/*
 * Shows the budget of one year and period as a tree and lets the user edit the plans of single
 * articles. The model holds the year, the period and the computed rows; the spin and the choice
 * start from its values and pass changes back to it. After a recalculation, ShowExecution writes
 * the root's totals to the status line. Edited texts go through StorePlan to the model, then the
 * view is recalculated. LoadLayout must run before the tree has any columns.
 */
#include "pages/budgetpage.h"

#include "core/options.h"
#include "datamodels/budget/budgetcalc.h"
#include "datamodels/budgetmodel.h"
#include "datamodels/budgetprogress.h"
#include "dbengine/database.h"
#include "dialogs/budgetdialog.h"
#include "gui/accessiblenames.h"
#include "gui/columnwidths.h"
#include "gui/datelimits.h"
#include "gui/pagetools.h"
#include "gui/statustext.h"

#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>

#include <algorithm>

namespace
{
const wxWindowID ID_VIEW = wxWindow::NewControlId();
const wxWindowID ID_YEAR = wxWindow::NewControlId();
const wxWindowID ID_PERIOD = wxWindow::NewControlId();

// "Приход: План" and the like: two words translated apart.
// The heading of the articles column.
wxString NamesTitle()
{
    return _(L"Статьи");
}

// Both parts come marked by wxTRANSLATE and are looked up here, so three words serve both sides:
// "Приход" and "План" give "Приход: План".
wxString Title(const wchar_t* side, const wchar_t* what)
{
    return wxGetTranslation(side) + ": " + wxGetTranslation(what);
}
} // namespace

wxBEGIN_EVENT_TABLE(CBudgetPage, CPage)
    EVT_BUTTON(wxID_EDIT, CBudgetPage::OnEdit)
    EVT_DATAVIEW_ITEM_ACTIVATED(ID_VIEW, CBudgetPage::OnItemActivated)
    EVT_DATAVIEW_SELECTION_CHANGED(ID_VIEW, CBudgetPage::OnSelectionChanged)
    EVT_SPINCTRL(ID_YEAR, CBudgetPage::OnYear)
    EVT_CHOICE(ID_PERIOD, CBudgetPage::OnPeriod)
wxEND_EVENT_TABLE()

CBudgetPage::CBudgetPage(wxWindow* parent, wxWindowID id) : CPage(parent, id)
{
    // Made before the bar, because BuildBar reads the year and the period from it.
    m_model = new CBudgetModel;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(BuildBar(), 0, wxEXPAND | wxALL, 4);
    m_view = new wxDataViewCtrl(this, ID_VIEW, wxDefaultPosition, wxDefaultSize,
                                wxDV_HORIZ_RULES | wxDV_VERT_RULES, wxDefaultValidator, "dataviewCtrl");
    m_view->AssociateModel(m_model);
    m_model->DecRef(); // the view keeps the model alive as long as the page
    m_view->Expand(m_model->GetRoot());
    SetAccessibleName(m_view, _(L"Бюджет"));
    sizer->Add(m_view, 1, wxEXPAND | wxTOP, 4);
    SetSizer(sizer);
    Layout();
}

CBudgetPage::~CBudgetPage() = default;

wxSizer* CBudgetPage::BuildBar()
{
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    bar->Add(MakeToolRow(this, {{wxID_EDIT, "tool_edit", _(L"Изменить")},
                                {wxID_ANY, nullptr, wxString()},
                                {wxID_SAVE, "tool_save", _(L"Сохранить")},
                                {wxID_PRINT, "tool_print", _(L"Печать")}}),
             0, wxEXPAND);
    // Nothing is saved or printed from this page: the two buttons must not look as if they worked.
    DisableTool(this, wxID_SAVE, _(L"Бюджет не сохраняется в файл: он хранится в базе данных"));
    DisableTool(this, wxID_PRINT, _(L"Печать бюджета не предусмотрена"));
    bar->AddStretchSpacer(1);
    // The range limits just what can be entered; OnYear also checks that the journal can hold the
    // days of the year.
    m_year = new wxSpinCtrl(this, ID_YEAR, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxSP_ARROW_KEYS | wxALIGN_RIGHT, 2000, 3000, m_model->GetYear(), "year");
    // 100 pixels wide, or as wide as the toolkit needs for four digits and its buttons.
    m_year->SetMinSize(wxSize(std::max(100, m_year->GetBestSize().x), -1));
    SetAccessibleName(m_year, _(L"Год"));
    bar->Add(m_year, 0, wxALL, 4);
    wxArrayString periods;
    // The rows follow the period numbers from 0, so the selected index can be given to SetPeriod
    // as it is.
    for (int i = 0; i < BUDGET_PERIOD_COUNT; ++i)
        periods.Add(GetPeriodName(i));
    m_period = new wxChoice(this, ID_PERIOD, wxDefaultPosition, wxDefaultSize, periods, 0, wxDefaultValidator,
                            "period");
    m_period->SetSelection(m_model->GetPeriod());
    bar->Add(m_period, 0, wxALL, 4);
    return bar;
}

bool CBudgetPage::LoadLayout()
{
    // The old columns go first, so a repeated call does not add a second set. The name fit is made
    // to forget its state along with them.
    m_view->ClearColumns();
    m_nameFit.Forget();
    m_view->AppendIconTextColumn(NamesTitle(), CBudgetModel::COL_NAME, wxDATAVIEW_CELL_INERT,
                                 ShownColumnWidth(m_view, NamesTitle(), OPT_PAGE_BUDGET_COLUMN_NAME),
                                 wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE);
    // Each side names just its plan column; fact and execution are taken as first + 1 and first +
    // 2, so the model must number the three in a row.
    const struct
    {
        const wchar_t* side;
        unsigned int first;
    } sides[] = {{wxTRANSLATE(L"Приход"), CBudgetModel::COL_INCOME_PLAN},
                 {wxTRANSLATE(L"Расход"), CBudgetModel::COL_EXPENSE_PLAN}};
    for (const auto& side : sides)
    {
        const wxString plan = Title(side.side, wxTRANSLATE(L"План"));
        const wxString fact = Title(side.side, wxTRANSLATE(L"Факт"));
        const wxString exec = Title(side.side, wxTRANSLATE(L"Выполнение"));
        // Income and expense read the same three options, so both sides open with equal widths.
        m_view->AppendTextColumn(plan, side.first, wxDATAVIEW_CELL_INERT,
                                 ShownColumnWidth(m_view, plan, OPT_PAGE_BUDGET_COLUMN_PLAN), wxALIGN_RIGHT,
                                 wxDATAVIEW_COL_RESIZABLE);
        m_view->AppendTextColumn(fact, side.first + 1, wxDATAVIEW_CELL_INERT,
                                 ShownColumnWidth(m_view, fact, OPT_PAGE_BUDGET_COLUMN_FACT), wxALIGN_RIGHT,
                                 wxDATAVIEW_COL_RESIZABLE);
        m_view->AppendColumn(new wxDataViewColumn(exec, new CBudgetProgressRender, side.first + 2,
                                                  ShownColumnWidth(m_view, exec, OPT_PAGE_BUDGET_COLUMN_EXEC),
                                                  wxALIGN_CENTRE, wxDATAVIEW_COL_RESIZABLE));
    }
    m_view->AppendTextColumn(wxEmptyString, CBudgetModel::COL_COUNT, wxDATAVIEW_CELL_INERT, 0, wxALIGN_CENTRE,
                             wxDATAVIEW_COL_RESIZABLE);
    // Done after the last column is added, so the fit sees the complete set.
    m_nameFit.Fit(m_view, NamesTitle(), OPT_PAGE_BUDGET_COLUMN_NAME);
    return true;
}

bool CBudgetPage::SaveLayout()
{
    const int options[] = {OPT_PAGE_BUDGET_COLUMN_NAME, OPT_PAGE_BUDGET_COLUMN_PLAN,
                           OPT_PAGE_BUDGET_COLUMN_FACT, OPT_PAGE_BUDGET_COLUMN_EXEC};
    // Columns 0 to 3 are the name and the three income columns, in the order of the options; the
    // expense columns have no options of their own. The check against the column count covers a
    // page whose columns were not yet made: nothing is stored then.
    for (unsigned int i = 0; i < 4 && i < m_view->GetColumnCount(); ++i)
    {
        const wxDataViewColumn* column = m_view->GetColumn(i);
        // The name column may have been widened or narrowed by the fit, so m_nameFit decides what
        // is stored for it; the others store their current width.
        COptions::SetInt(options[i], i == 0 ? m_nameFit.WidthToStore(m_view, column->GetTitle(), options[i])
                                            : StoredColumnWidth(m_view, column->GetTitle(), options[i],
                                                                column->GetWidth()));
    }
    return true;
}

void CBudgetPage::RefreshData()
{
    m_model->Rebuild();
    // Fetched after Rebuild, so that the item belongs to the new tree.
    const wxDataViewItem root = m_model->GetRoot();
    m_view->Collapse(root);
    m_view->Expand(root);
    m_nameFit.Fit(m_view, NamesTitle(), OPT_PAGE_BUDGET_COLUMN_NAME);
    RefreshView();
}

wxString CBudgetPage::NameOf(const wxDataViewItem& row) const
{
    // A row with no node or no bill gives an empty name.
    const CBudgetNode* node = m_model->GetNode(row);
    return node && node->GetBill() ? node->GetBill()->NAME : wxString();
}

void CBudgetPage::RefreshView()
{
    // The totals shown by ShowExecution come from this calculation, so it must run first.
    m_model->Recalc();
    ShowExecution();
}

void CBudgetPage::ReleaseData()
{
    m_model->Release();
}

wxString CBudgetPage::GetPeriodCaption() const
{
    return FormatPeriodCaption(m_period->GetStringSelection(), m_year->GetValue());
}

void CBudgetPage::ShowExecution()
{
    // The root must have a node here; OnSelectionChanged checks that before it calls, since a
    // selection event can arrive when the tree is empty.
    const CBudgetNode* root = m_model->GetNode(m_model->GetRoot());
    wxString income = root->GetIncomeExecText();
    wxString expense = root->GetExpenseExecText();
    // Removes every minus sign: "-12" is shown as "12", and a lone "-" as nothing.
    income.Replace("-", wxEmptyString);
    expense.Replace("-", wxEmptyString);
    ShowStatusText(this, wxString::Format("%s: %s   %s: %s   %s: %s", _(L"Период"), GetPeriodCaption(),
                                          _(L"Приход"), income, _(L"Расход"), expense));
}

void CBudgetPage::EditBudget()
{
    // With no selection there is no node and so no bill, and the user is asked to select a row.
    const wxDataViewItem item = m_view->GetSelection();
    const CBudgetNode* node = m_model->GetNode(item);
    const TBill* bill = node ? node->GetBill() : nullptr;
    if (!bill)
    {
        ShowSelectRowFirst(this);
        return;
    }
    // Group rows have no positive UID, and a plan belongs to an article.
    if (bill->UID <= 0)
    {
        ShowStatusText(this, _(L"План задаётся для статьи, а не для группы"));
        return;
    }
    // The texts as shown are kept for comparison while the dialog changes the copies. If "100"
    // becomes "120" and the expense is left alone, just the income is stored. A cancelled dialog
    // stores nothing, and when storing the income fails the expense is not tried.
    const wxString shownIncome = node->GetIncomePlanText();
    const wxString shownExpense = node->GetExpensePlanText();
    wxString income = shownIncome;
    wxString expense = shownExpense;
    auto* dialog = new CBudgetDialog(this);
    // Only a text the user changed is stored: a plan shown rounded by the currency's format stays exact.
    if (dialog->Edit(bill, GetPeriodCaption(), income, expense) &&
        (income == shownIncome || StorePlan(item, true, income)) && expense != shownExpense)
        StorePlan(item, false, expense);
    dialog->Destroy();
    // Runs after a cancel or an error too, which also puts the execution line back in the status
    // bar.
    RefreshView();
}

bool CBudgetPage::StorePlan(const wxDataViewItem& item, bool income, const wxString& text)
{
    const TBudgetStore result =
        income ? m_model->SetIncomePlan(item, text) : m_model->SetExpensePlan(item, text);
    // An unchanged plan counts as success, so EditBudget goes on to the expense.
    if (result == BUDGET_STORED || result == BUDGET_UNCHANGED)
        return true;
    // Each result other than out of range gets the general message.
    const wxString why = result == BUDGET_OUT_OF_RANGE ? _(L"Сумма не помещается в бюджет")
                                                       : _(L"Не удалось сохранить бюджет");
    wxMessageBox(why, _(L"Ошибка"), wxOK | wxICON_ERROR | wxCENTRE, this);
    return false;
}

void CBudgetPage::OnEdit(wxCommandEvent&)
{
    EditBudget();
}

void CBudgetPage::OnItemActivated(wxDataViewEvent&)
{
    EditBudget();
}

// Another row: a message about the former one ("not for a group") gives way to the execution line.
void CBudgetPage::OnSelectionChanged(wxDataViewEvent&)
{
    // Rows dropped or refilled behind another page change the selection too: the bar is that page's.
    if (IsShownOnScreen() && m_model->GetNode(m_model->GetRoot()))
        ShowExecution();
}

// A change of year or period computes the tree once; the status line follows it. A year whose days the
// journal cannot hold is refused and the spin goes back to the year shown.
void CBudgetPage::OnYear(wxSpinEvent&)
{
    if (!IsStorableYear(m_year->GetValue()))
    {
        // Setting the value from code sends no spin event, so this does not call the handler
        // again. The model has not been touched and still holds the year shown.
        m_year->SetValue(m_model->GetYear());
        m_year->SetFocus();
        ShowStatusText(this, GetStorableDaysMessage());
        return;
    }
    m_model->SetYear(m_year->GetValue());
    // The root is opened again, so the rows of the new year are visible.
    m_view->Expand(m_model->GetRoot());
    // ShowExecution instead of RefreshView, which would calculate the same tree a second time.
    ShowExecution();
}

void CBudgetPage::OnPeriod(wxCommandEvent&)
{
    // The model is updated before the status line, which reads the new totals from it and the
    // period's name from the choice.
    m_model->SetPeriod(m_period->GetSelection());
    ShowExecution();
}
