/*
 * Lists the scheduled events in a virtual list that stores no text of its own. RefreshData
 * collects the events' UIDs into m_rows, and GetCellText finds the record again for each cell it
 * is asked for. Adding, editing and deleting change the table first, then call RefreshData; the
 * first two then select the event by UID, because the refresh clears the selection. The printout
 * is built from the same m_rows and GetCellText.
 */
#include "pages/eventpage.h"

#include "core/htmltext.h"
#include "core/moneyutils.h"
#include "core/options.h"
#include "dbengine/database.h"
#include "dbengine/eventschedule.h"
#include "dialogs/eventdialog.h"
#include "gui/htmlprinting.h"
#include "gui/statustext.h"

#include <wx/listctrl.h>
#include <wx/msgdlg.h>

#include <algorithm>

namespace
{
// The order is the column index that the switch in GetCellText answers to.
const ListColumn kColumns[] = {
    {wxTRANSLATE(L"Событие"), wxLIST_FORMAT_LEFT, OPT_PAGE_EVENT_COLUMN_NAME, wxLIST_AUTOSIZE, nullptr},
    {wxTRANSLATE(L"Сумма"), wxLIST_FORMAT_RIGHT, OPT_PAGE_EVENT_COLUMN_VALUE, wxLIST_AUTOSIZE, nullptr},
    {wxTRANSLATE(L"Следующее"), wxLIST_FORMAT_RIGHT, OPT_PAGE_EVENT_COLUMN_DATE, wxLIST_AUTOSIZE, nullptr},
};
const int kColumnCount = static_cast<int>(WXSIZEOF(kColumns));

// wxLC_VIRTUAL makes the list ask for texts as it draws, so the page only has to give it a row
// count.
const ListPageSetup kSetup = {
    wxTRANSLATE(L"Планирование"),
    "ID_LISTCTRL",
    wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_VIRTUAL,
    wxSize(300, 200),
    ColumnsOf(kColumns),
    {wxTRANSLATE(L"Добавить новое событие"), wxTRANSLATE(L"Редактировать параметры события"),
     wxTRANSLATE(L"Удалить выбранное событие")},
    true,
    wxTRANSLATE(L"Запланированные события"),
    true,
};

// FormatDay(event.NEXT), without the cost of a strftime per row.
wxString NextText(const TEvent& event)
{
    if (!event.NEXT.IsValid())
        return _(L"нет");
    const wxDateTime::Tm tm = event.NEXT.GetTm();
    // Tm counts months from 0, hence the + 1: 5 March 2024 has mon 2 and gives "05.03.2024".
    return wxString::Format("%02d.%02d.%04d", tm.mday, tm.mon + 1, tm.year);
}

} // namespace

CPageEvent::CPageEvent(wxWindow* parent, wxWindowID id) : CListPage(parent, id, kSetup) {}

void CPageEvent::RefreshData()
{
    std::vector<int> rows;
    const int count = GetEventCount();
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
    {
        if (const TEvent* event = GetEvent(i))
            rows.push_back(event->UID);
    }
    // Swapped in before the count is set, so the list never asks for rows that m_rows does not yet
    // hold.
    m_rows.swap(rows);
    const long selected = GetList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // A virtual list keeps its selection by row number, which after a rebuild could point at a
    // different event.
    if (selected >= 0)
        GetList()->SetItemState(selected, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    GetList()->SetItemCount(static_cast<long>(m_rows.size()));
    // An edit leaves the count unchanged, so the repaint is asked for explicitly to show the new
    // texts.
    GetList()->Refresh();
    ShowTotals();
}

// A row out of range, an event no longer in the table or an unknown column gives an empty string.
wxString CPageEvent::GetCellText(long row, long column) const
{
    const TEvent* event =
        row >= 0 && row < static_cast<long>(m_rows.size()) ? FindEvent(m_rows[row]) : nullptr;
    if (!event)
        return wxString();
    switch (column)
    {
        case 0:
            return event->NAME;
        case 1:
            return FormatMoney(event->SUMM, GetEventMoneyFormat(*event));
        case 2:
            return NextText(*event);
        default:
            return wxString();
    }
}

void CPageEvent::ReleaseData()
{
    m_rows.clear();
    GetList()->SetItemCount(0);
    GetList()->Refresh();
}

void CPageEvent::ShowTotals()
{
    ShowStatusText(this, wxString::Format(_(L"Всего событий: %i"), static_cast<int>(m_rows.size())));
}

int CPageEvent::RowUid(long row) const
{
    return row < 0 || row >= static_cast<long>(m_rows.size()) ? -1 : m_rows[row];
}

// Linear search, the reverse of RowUid; -1 when the event is not listed.
long CPageEvent::RowOfUid(int uid) const
{
    const auto found = std::find(m_rows.begin(), m_rows.end(), uid);
    return found == m_rows.end() ? -1 : static_cast<long>(found - m_rows.begin());
}

// A null event makes the dialog create a new one. Returns whether anything was stored.
bool CPageEvent::RunEditor(TEvent* event)
{
    auto* dialog = new CEventDialog(this, -1, wxDefaultPosition, wxDefaultSize);
    const bool stored = dialog->Edit(event, nullptr);
    dialog->Destroy();
    return stored;
}

void CPageEvent::AddRecord()
{
    const int before = GetEventCount();
    if (!RunEditor(nullptr))
    {
        ShowTotals();
        return;
    }
    RefreshData();
    // The new event is taken to be the last: with 4 before and 5 now, index 4 is selected. The
    // check skips this when the count has not grown.
    if (GetEventCount() > before)
        SelectUid(GetEvent(GetEventCount() - 1)->UID);
}

void CPageEvent::EditSelected()
{
    const int uid = SelectedUid();
    TEvent* event = uid < 0 ? nullptr : FindEvent(uid);
    if (!event)
    {
        ShowSelectRowFirst(this);
        return;
    }
    if (!RunEditor(event))
        return;
    RefreshData();
    SelectUid(uid);
}

void CPageEvent::DeleteSelected()
{
    const int uid = SelectedUid();
    TEvent* event = uid < 0 ? nullptr : FindEvent(uid);
    if (!event)
    {
        ShowSelectRowFirst(this);
        return;
    }
    wxMessageDialog ask(this,
                        wxString::Format(_(L"Вы действительно хотите удалить событие '%s'?"), event->NAME),
                        _(L"Удаление события"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    if (ask.ShowModal() != wxID_YES)
        return;
    // Found again after the question, so no pointer from before the modal dialog is used. A
    // missing event is reported like a failed deletion.
    event = FindEvent(uid);
    if (!event || !DeleteEvent(event))
        wxMessageBox(_(L"Не удалось удалить событие"), _(L"Ошибка"), wxOK | wxICON_ERROR | wxCENTRE, this);
    // Runs after a failure too, so the list shows what the table holds.
    RefreshData();
}

wxString CPageEvent::BuildPrintHtml() const
{
    wxString html = "<table width='100%' border='0'><tr>";
    for (const ListColumn& column : kColumns)
        html +=
            wxString(column.align == wxLIST_FORMAT_LEFT ? "<th align='left'><u>" : "<th align='right'><u>") +
            EscapeHtml(wxGetTranslation(column.title)) + "</u></th>";
    html += "</tr>";
    for (long row = 0; row < static_cast<long>(m_rows.size()); ++row)
    {
        html += "<tr>";
        // Only column 0 is left-aligned, which agrees with the align values in kColumns that the
        // headings use.
        for (int col = 0; col < kColumnCount; ++col)
            html += wxString(col == 0 ? "<td align='left'>" : "<td align='right'>") +
                    EscapeHtml(GetCellText(row, col)) + "</td>";
        html += "</tr>";
    }
    return PrintDocument(_(L"Запланированные события"), html + "</table>");
}
