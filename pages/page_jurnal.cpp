/*
 * Joins a filter bar, a journal list and a balances panel into one page. The journal panel holds
 * the filter: a changed control writes its value into a field of m_jurnal and calls RefreshList,
 * while RefreshData goes the other way and sets the controls from those fields. The panel's
 * refreshed event then updates the balances and fits their pane. The pane's width lives in three
 * places, the sash, m_statusWidth and m_fittedWidth, so that an automatic widening is not saved as
 * the user's choice. Printing reads the controls and the journal's rows.
 */
#include "pages/page_jurnal.h"

#include "core/htmltext.h"
#include "gui/accessiblenames.h"
#include "gui/htmlprinting.h"
#include "gui/pagetools.h"

#include "core/clock.h"
#include "core/days.h"
#include "core/options.h"
#include "dbengine/database.h"
#include "gui/bitmaps.h"
#include "gui/combotree.h"
#include "pages/jurnalcolumns.h"
#include "pages/panel_jurnal.h"
#include "pages/panel_status.h"

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/html/htmprint.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/srchctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace
{
// Taken from wxWidgets at start-up, so they cannot clash with the stock identifiers such as
// wxID_NEW that the tool row uses.
const wxWindowID ID_DATE = wxWindow::NewControlId();
const wxWindowID ID_PERIOD = wxWindow::NewControlId();
const wxWindowID ID_ACCOUNT = wxWindow::NewControlId();
const wxWindowID ID_BILL = wxWindow::NewControlId();
const wxWindowID ID_SEARCH = wxWindow::NewControlId();
const wxWindowID ID_SLIDE = wxWindow::NewControlId();
const wxWindowID ID_JURNAL = wxWindow::NewControlId();

// What a search field takes beside its text: the search and cancel icons and the frame.
const int kSearchChromeWidth = 64;

// A read-only combo control with a tree popup 150 pixels high.
wxComboCtrl* MakeFilterCombo(wxWindow* parent, wxWindowID id, CComboTree*& tree)
{
    // The control is returned and its popup tree comes back through `tree`; the page needs both,
    // the control for the shown text and the tree for the selected id.
    return MakeComboTree(parent, id, wxDefaultSize, "COMBOCTRL", 150, tree);
}

// One labelled column of the filter bar.
void AddFilterColumn(wxWindow* parent, wxSizer* bar, const wxString& label, wxWindow* control, int proportion)
{
    // The proportion shares out spare width. With date and period at 0, account and article at 2
    // and the search at 1, 100 spare pixels go out as 40, 40 and 20.
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* caption = new wxStaticText(parent, wxID_ANY, label);
    LabelField(caption, control);
    column->Add(caption, 0, wxEXPAND | wxALL, 2);
    column->Add(control, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2);
    bar->Add(column, proportion, wxEXPAND | wxALL, 2);
}
} // namespace

CPageJurnal::CPageJurnal(wxWindow* parent, wxWindowID id) : CPage(parent, id)
{
    // These can be bound before the buttons exist: a button's event travels up to the page and is
    // matched there by identifier.
    Bind(wxEVT_BUTTON, &CPageJurnal::OnAdd, this, wxID_NEW);
    Bind(wxEVT_BUTTON, &CPageJurnal::OnEdit, this, wxID_EDIT);
    Bind(wxEVT_BUTTON, &CPageJurnal::OnDelete, this, wxID_DELETE);
    Bind(wxEVT_BUTTON, &CPageJurnal::OnPrint, this, wxID_PRINT);
    Bind(wxEVT_BUTTON, &CPageJurnal::OnSlide, this, ID_SLIDE);
    Bind(EVT_JURNAL_REFRESHED, &CPageJurnal::OnJurnalRefreshed, this, ID_JURNAL);

    m_sizer = new wxBoxSizer(wxVERTICAL);
    BuildToolRow(m_sizer);
    BuildFilterBar(m_sizer);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    m_slide = MakeToolButton(this, ID_SLIDE, "slide_left", L"\u25c0", wxBORDER_NONE);
    NameIconButton(m_slide, _(L"Показать или скрыть остатки"));
    body->Add(m_slide, 0, wxEXPAND);
    m_splitter = MakePaneSplitter(this);
    // Both panels are children of the splitter, not of the page; a splitter can only manage its
    // own children.
    m_status = new CPanelStatus(m_splitter, -1, wxDefaultPosition, wxSize(500, 300), wxTAB_TRAVERSAL);
    m_jurnal = new CPanelJurnal(m_splitter, ID_JURNAL, wxDefaultPosition, wxSize(500, 300), wxTAB_TRAVERSAL);
    m_splitter->SplitVertically(m_status, m_jurnal, kMinPaneSize);
    body->Add(m_splitter, 1, wxEXPAND | wxALL, 4);
    m_sizer->Add(body, 1, wxEXPAND | wxALL, 4);
    SetSizer(m_sizer);

    // Bound on the controls themselves, so this has to follow BuildFilterBar, which creates them.
    m_date->Bind(wxEVT_DATE_CHANGED, &CPageJurnal::OnDate, this);
    m_period->Bind(wxEVT_CHOICE, &CPageJurnal::OnPeriod, this);
    m_account->Bind(wxEVT_COMBOBOX, &CPageJurnal::OnAccount, this);
    m_bill->Bind(wxEVT_COMBOBOX, &CPageJurnal::OnBill, this);
    m_search->Bind(wxEVT_TEXT, &CPageJurnal::OnSearchText, this);
    m_search->Bind(wxEVT_SEARCHCTRL_CANCEL_BTN, &CPageJurnal::OnSearchCancel, this);
    // The list follows every keystroke; the search button and Enter filter again all the same.
    m_search->Bind(wxEVT_SEARCHCTRL_SEARCH_BTN, &CPageJurnal::OnSearchText, this);
}

// Defined here, where wxHtmlEasyPrinting is a complete type, as destroying m_ownPrinting requires.
CPageJurnal::~CPageJurnal() = default;

void CPageJurnal::BuildToolRow(wxBoxSizer* page)
{
    page->Add(MakeToolRow(this, {{wxID_NEW, "tool_add", _(L"Добавить")},
                                 {wxID_EDIT, "tool_edit", _(L"Изменить")},
                                 {wxID_DELETE, "tool_delete", _(L"Удалить")},
                                 {wxID_ANY, nullptr, wxString()},
                                 {wxID_PRINT, "tool_print", _(L"Печать")}}),
              0, wxEXPAND | wxALL, 4);
}

void CPageJurnal::BuildFilterBar(wxBoxSizer* page)
{
    auto* bar = new wxStaticBoxSizer(wxHORIZONTAL, this);
    // The filter controls are made children of the static box and not of the page, the arrangement
    // wxWidgets recommends for controls inside a box.
    wxWindow* box = bar->GetStaticBox();

    // Starts at today; RefreshData replaces it when the journal's filter holds a valid date.
    m_date = new wxDatePickerCtrl(box, ID_DATE, GetNow().GetDateOnly(), wxDefaultPosition, wxDefaultSize,
                                  wxDP_DROPDOWN);
    AddFilterColumn(box, bar, _(L"Дата"), m_date, 0);

    m_period = new wxChoice(box, ID_PERIOD, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                            wxDefaultValidator, "choice");
    // The position is the value stored in the filter's Period: Всё is 0, Год 1, Месяц 2, Неделя 3,
    // День 4. Reordering the items would change the meaning of a stored period.
    for (const wchar_t* item : {L"Всё", L"Год", L"Месяц", L"Неделя", L"День"})
        m_period->Append(wxGetTranslation(item));
    AddFilterColumn(box, bar, _(L"Период"), m_period, 0);

    m_account = MakeFilterCombo(box, ID_ACCOUNT, m_accountTree);
    AddFilterColumn(box, bar, _(L"Счёт"), m_account, 2);
    m_bill = MakeFilterCombo(box, ID_BILL, m_billTree);
    AddFilterColumn(box, bar, _(L"Статья"), m_bill, 2);

    m_search = new wxSearchCtrl(box, ID_SEARCH, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "searchCtrl");
    m_search->SetDescriptiveText(_(L"Поиск")); // the toolkit's own placeholder is English
    m_search->ShowSearchButton(true);
    m_search->ShowCancelButton(true);
    // Keeps the placeholder readable in the translated language: a text 50 pixels wide gives a
    // minimum of 50 + 64 = 114. The -1 leaves the height to the control.
    m_search->SetMinSize(
        wxSize(m_search->GetTextExtent(m_search->GetDescriptiveText()).GetWidth() + kSearchChromeWidth, -1));
    AddFilterColumn(box, bar, _(L"Примечания"), m_search, 1);

    page->Add(bar, 0, wxEXPAND | wxBOTTOM, 4);
}

void CPageJurnal::RefreshData()
{
    // The order matters: the trees are filled first because SelectById can only find entries that
    // exist, and the filter is validated before its fields are copied into the controls.
    m_accountTree->Populate(COMBOTREE_ACCOUNTS, GetCurrentUserId(), false, false);
    m_billTree->Populate(COMBOTREE_BILLS, 0, false, false);
    m_jurnal->ValidateFilter();
    if (m_jurnal->Date.IsValid())
        m_date->SetValue(m_jurnal->Date);
    // With five items, periods 0 to 4 are selected; a value such as -1 or 7 leaves the choice
    // empty.
    m_period->SetSelection(m_jurnal->Period >= 0 && m_jurnal->Period < static_cast<int>(m_period->GetCount())
                               ? m_jurnal->Period
                               : wxNOT_FOUND);
    m_accountTree->SelectById(m_jurnal->Account);
    m_billTree->SelectById(m_jurnal->Bill);
    // Without a text event: the list is refilled once, right below.
    m_search->ChangeValue(m_jurnal->Text);
    m_jurnal->RefreshList();
    // LoadLayout raises the minimum to the stored width; from here on the user can drag the pane
    // down to kMinPaneSize.
    m_splitter->SetMinimumPaneSize(kMinPaneSize);
}

bool CPageJurnal::LoadLayout()
{
    m_jurnal->LoadLayout();
    m_status->LoadLayout();
    // One number holds both width and visibility: 240 shows the balances 240 pixels wide, -240
    // hides them and remembers 240 for the next time they are shown. SaveLayout writes the same
    // form.
    const int width = COptions::GetInt(OPT_PAGE_JURNAL_STATUS_WIDTH);
    if (width >= 0)
    {
        m_statusWidth = width;
        if (!m_splitter->IsSplit())
            m_splitter->SplitVertically(m_status, m_jurnal, width);
        m_splitter->SetMinimumPaneSize(width);
        m_splitter->SetSashPosition(width, true);
        // No fitted width is in force yet. -1 matches no real sash position, so StatusWidthToKeep
        // reports the sash itself until FitStatusWidth moves it.
        m_fittedWidth = -1;
        FitStatusWidth();
    }
    else
    {
        m_statusWidth = -width;
        if (m_splitter->IsSplit())
            m_splitter->Unsplit(m_status);
    }
    return true;
}

bool CPageJurnal::SaveLayout()
{
    m_jurnal->SaveLayout();
    m_status->SaveLayout();
    // While the pane is hidden there is no sash to read, so the remembered width is stored,
    // negated.
    COptions::SetInt(OPT_PAGE_JURNAL_STATUS_WIDTH,
                     m_splitter->IsSplit() ? StatusWidthToKeep() : -m_statusWidth);
    return true;
}

void CPageJurnal::ReleaseData()
{
    // Both panels let go of their rows before the database goes away; the filter fields of
    // m_jurnal are not reset here, and RefreshData validates them and selects the entries again.
    m_jurnal->ReleaseRows();
    m_status->ReleaseRows();
    for (CComboTree* tree : {m_accountTree, m_billTree})
        tree->DeleteAllItems();
    // A combo's text is kept apart from its popup, so emptying the trees alone would leave the old
    // names on show.
    m_account->SetText(wxEmptyString);
    m_bill->SetText(wxEmptyString);
}

void CPageJurnal::SetSlideBitmap(const wxString& name)
{
    const wxBitmap bmp = LoadBitmap(name);
    if (bmp.IsOk())
    {
        m_slide->SetBitmapLabel(bmp);
        m_slide->SetBitmapPosition(wxLEFT);
    }
    else
    {
        // Without the picture the button shows a triangle, pointing left for "slide_left" and
        // right for any other name.
        m_slide->SetLabel(name == "slide_left" ? L"\u25c0" : L"\u25b6");
    }
    m_slide->Refresh();
}

void CPageJurnal::OnSlide(wxCommandEvent&)
{
    if (m_splitter->IsSplit())
    {
        // Must be read before Unsplit, after which the sash position no longer tells the pane's
        // width.
        m_statusWidth = StatusWidthToKeep();
        m_splitter->Unsplit(m_status);
        SetSlideBitmap("slide_left");
    }
    else
    {
        m_splitter->SplitVertically(m_status, m_jurnal, m_statusWidth);
        // The pane is back at the remembered width, so an earlier fit no longer counts and is
        // worked out anew.
        m_fittedWidth = -1;
        FitStatusWidth();
        SetSlideBitmap("slide_right");
    }
}

void CPageJurnal::OnAdd(wxCommandEvent&)
{
    m_jurnal->AddOperation();
}

void CPageJurnal::OnEdit(wxCommandEvent&)
{
    m_jurnal->EditSelected();
}

void CPageJurnal::OnDelete(wxCommandEvent&)
{
    m_jurnal->DeleteSelected();
}

void CPageJurnal::OnJurnalRefreshed(wxCommandEvent&)
{
    // Balances first, so that the pane is measured with the new figures in it.
    m_status->UpdateBalances();
    FitStatusWidth();
}

// Widens the balances pane until its headers fit, but only while the width to keep is still the
// default; a width the user chose is left alone. With a default of 200, headers of 256 and a
// border of 2, 256 + 2 * 2 = 260 is needed, so the sash moves from 200 to 260. It does not shrink
// a pane that is already wide enough.
void CPageJurnal::FitStatusWidth()
{
    // The default comes as text, so the width is formatted as a decimal number to compare the two.
    if (!m_splitter->IsSplit() ||
        wxString::Format("%d", StatusWidthToKeep()) != COptions::GetDefault(OPT_PAGE_JURNAL_STATUS_WIDTH))
        return;
    const int needed = m_status->GetHeadersWidth() + 2 * m_splitter->GetBorderSize();
    if (m_splitter->GetSashPosition() >= needed)
        return;
    m_splitter->SetSashPosition(needed, true);
    // Read back and not taken from `needed`, since the splitter may limit the position to what the
    // window allows.
    m_fittedWidth = m_splitter->GetSashPosition();
}

int CPageJurnal::StatusWidthToKeep() const
{
    const int sash = m_splitter->GetSashPosition();
    // A sash still where the fit put it stands for the width before the fit: fitted to 260 from
    // 200, the result is 200, and the default stays in the settings. Once the user drags it to
    // 300, the result is 300 and fitting stops.
    return sash == m_fittedWidth ? m_statusWidth : sash;
}

void CPageJurnal::OnSearchText(wxCommandEvent&)
{
    m_jurnal->Text = m_search->GetValue();
    m_jurnal->RefreshList();
}

void CPageJurnal::OnSearchCancel(wxCommandEvent&)
{
    // ChangeValue sends no text event, so OnSearchText does not run and the list is refilled once.
    // The filter text therefore has to be cleared by hand.
    m_search->ChangeValue(wxEmptyString);
    m_jurnal->Text.clear();
    m_jurnal->RefreshList();
}

void CPageJurnal::OnDate(wxDateEvent&)
{
    m_jurnal->Date = m_date->GetValue();
    m_jurnal->RefreshList();
}

void CPageJurnal::OnPeriod(wxCommandEvent&)
{
    m_jurnal->Period = m_period->GetSelection();
    m_jurnal->RefreshList();
}

void CPageJurnal::OnAccount(wxCommandEvent&)
{
    // The id is taken from the tree, not from the combo's text, which is only the shown name.
    m_jurnal->Account = m_accountTree->GetSelectedId();
    m_jurnal->RefreshList();
}

void CPageJurnal::OnBill(wxCommandEvent&)
{
    m_jurnal->Bill = m_billTree->GetSelectedId();
    m_jurnal->RefreshList();
}

wxString CPageJurnal::BuildPrintHtml() const
{
    // Translates first and escapes second, because the catalogue is searched by the plain text.
    const auto t = [](const wchar_t* text) { return EscapeHtml(wxGetTranslation(text)); };
    wxString html;
    html << "<table width='100%' border='0'><tr><td>";
    // The first table states the filter as the controls show it, so a reader of the paper knows
    // which operations were selected.
    html << t(L"Дата: ") << FormatDay(m_date->GetValue()) << "</td><td>";
    html << t(L"Период: ") << EscapeHtml(m_period->GetStringSelection()) << "</td><td>";
    html << t(L"Счета: ") << EscapeHtml(m_account->GetValue()) << "</td><td>";
    html << t(L"Статьи: ") << EscapeHtml(m_bill->GetValue())
         << "</td></tr></table><table width='100%' border='1' cellspacing='1' cellpadding='4'><tr>";
    // Headings and cells both run over the column numbers, so a column added to kJurnalColumns
    // appears in the print as well.
    for (int col = 0; col < JURNAL_COL_COUNT; ++col)
        html << "<td>" << t(kJurnalColumns[col].heading) << "</td>";
    html << "</tr>";
    // Takes the rows from the journal panel, so the print holds the filtered rows in their screen
    // order.
    for (long row = 0; row < m_jurnal->GetRowCount(); ++row)
    {
        html << "<tr>";
        for (int col = 0; col < JURNAL_COL_COUNT; ++col)
            html << (kJurnalColumns[col].rightInPrint ? "<td align='right'>" : "<td>")
                 << EscapeHtml(m_jurnal->GetCellText(row, col)) << "</td>";
        html << "</tr>";
    }
    html << "</table>";
    return PrintDocument(_(L"Журнал операций"), html);
}

wxHtmlEasyPrinting* CPageJurnal::GetPrinting()
{
    return GetPrintingFor(this, m_ownPrinting);
}

void CPageJurnal::OnPrint(wxCommandEvent&)
{
    wxHtmlEasyPrinting* printing = GetPrinting();
    // No printing object means no preview; the command ends without a message.
    if (!printing)
        return;
    printing->SetHeader(_(L"Печать журнала операций"), wxPAGE_ALL);
    PreviewPaged(*printing, BuildPrintHtml());
}
