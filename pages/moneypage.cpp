/*
 * Fills a list with one row per currency and runs the add, edit and delete commands on the
 * selected one. Each row keeps the currency's UID as item data; sorting, selection and printing
 * all find the record through it. A successful edit and a confirmed deletion both refill the whole
 * list through RefreshData, which ends by putting the totals in the status text. UID 0 marks the
 * base currency throughout.
 */
#include "pages/moneypage.h"

#include "core/htmltext.h"
#include "core/options.h"
#include "dbengine/database.h"
#include "dialogs/moneydialog.h"
#include "gui/bitmaps.h"
#include "gui/htmlprinting.h"
#include "gui/listhelpers.h"
#include "gui/sortcallbacks.h"
#include "gui/statustext.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>

namespace
{
// These pixel widths hold from construction until LoadLayout puts the widths from the settings in
// their place.
const ListColumn kColumns[] = {
    {wxTRANSLATE(L"Наименование"), wxLIST_FORMAT_LEFT, OPT_PAGE_MONEY_COLUMN_NAME, 175, nullptr},
    {wxTRANSLATE(L"Обозначение"), wxLIST_FORMAT_RIGHT, OPT_PAGE_MONEY_COLUMN_CODE, 100, nullptr},
    {wxTRANSLATE(L"Формат"), wxLIST_FORMAT_RIGHT, OPT_PAGE_MONEY_COLUMN_FORMAT, 100, nullptr},
    {wxTRANSLATE(L"Курс"), wxLIST_FORMAT_RIGHT, OPT_PAGE_MONEY_COLUMN_EXCH, 100, nullptr},
};

const ListPageSetup kSetup = {
    wxTRANSLATE(L"Валюты"),
    "ID_LISTCTRL",
    wxLC_REPORT | wxLC_SINGLE_SEL,
    wxSize(300, 200),
    ColumnsOf(kColumns),
    {wxTRANSLATE(L"Добавить новую валюту"), wxTRANSLATE(L"Редактировать параметры валюты"),
     wxTRANSLATE(L"Удалить выбранную валюту")},
    true,
    wxTRANSLATE(L"Печать списка валют"),
    true,
};

// "EXCHA : EXCHB"; empty for the base currency, which has no rate.
wxString RateText(const TMoney& money)
{
    // %g drops trailing zeros: rates 1 and 92.5 give "1 : 92.5". It keeps six significant digits,
    // so longer rates are rounded in the list and in the print.
    return money.UID == 0 ? wxString() : wxString::Format("%g : %g", money.EXCHA, money.EXCHB);
}

} // namespace

CPageMoney::CPageMoney(wxWindow* parent, wxWindowID id) : CListPage(parent, id, kSetup)
{
    auto* images = new wxImageList(16, 16, true);
    for (const char* name : {"item_pointer", "item_check"})
    {
        const wxBitmap bitmap = LoadBitmap(name);
        if (bitmap.IsOk())
            images->Add(bitmap);
    }
    // AssignImageList hands the images over to the list, which deletes them; SetImageList would
    // leave that to the page.
    GetList()->AssignImageList(images, wxIMAGE_LIST_SMALL);
}

void CPageMoney::RefreshData()
{
    wxListCtrl* list = GetList();
    list->DeleteAllItems();
    for (int i = 0; i < GetMoneyCount(); ++i)
    {
        const TMoney* money = GetMoney(i);
        if (!money)
            continue;
        // Appends at the current row count and not at i, because skipped null records would
        // otherwise leave the two out of step. Image -1 means no icon.
        const long row = list->InsertItem(list->GetItemCount(), wxString(), -1);
        // Must be set before the sort below, which compares rows by this value.
        list->SetItemData(row, money->UID);
        list->SetItem(row, 0, money->NAME);
        list->SetItem(row, 1, money->CODE);
        list->SetItem(row, 2, money->FORMATSTR);
        list->SetItem(row, 3, RateText(*money));
        list->SetItemTextColour(row,
                                money->UID == 0 ? ReadableRowColour(list, *wxRED) : list->GetTextColour());
    }
    // The list passes the item data of two rows, here their UIDs, to CompareMoneyNames. The data
    // moves along with its row, so the UIDs stay right after sorting.
    list->SortItems(CompareMoneyNames, 0);
    ShowTotals();
}

void CPageMoney::ReleaseData()
{
    GetList()->DeleteAllItems();
}

void CPageMoney::ShowTotals()
{
    const TMoney* base = GetBaseMoney();
    ShowStatusText(this, wxString::Format(_(L"Всего валют: %i, основная валюта: %s"), GetMoneyCount(),
                                          base ? base->NAME : wxString()));
}

void CPageMoney::RunEditor(TMoney* money)
{
    auto* dialog = new TMoneyDialog(this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    // Edit gets the address of the pointer, so a new currency, started from null, can come back
    // through it; a null result counts as nothing stored.
    if (dialog->Edit(&money) && money)
    {
        // The UID is what finds the row again: after the refill and sort a renamed currency may
        // stand elsewhere.
        const int uid = money->UID;
        RefreshData();
        SelectUid(uid);
    }
    else
        ShowTotals();
    // A wxWidgets window is ended with Destroy and not with delete, so that events still pending
    // for it can be handled first.
    dialog->Destroy();
}

void CPageMoney::AddRecord()
{
    RunEditor(nullptr);
}

void CPageMoney::EditSelected()
{
    const int uid = SelectedUid();
    if (uid < 0)
    {
        ShowSelectRowFirst(this);
        return;
    }
    // Nothing opens when the record has gone since the list was filled.
    if (TMoney* money = FindMoney(uid))
        RunEditor(money);
}

void CPageMoney::DeleteSelected()
{
    const int uid = SelectedUid();
    TMoney* money = uid < 0 ? nullptr : FindMoney(uid);
    if (!money)
    {
        ShowSelectRowFirst(this);
        return;
    }
    // The base currency is refused before its use is even checked, and the message follows the
    // same test: UID 0 gets the first text, a used currency with UID 5 the second.
    if (money->UID == 0 || !IsMoneyUnused(money))
    {
        const wxString why =
            money->UID == 0 ? _(L"Это основная валюта.\nЕё невозможно удалить.")
                            : _(L"Невозможно удалить выбранную валюту.\nОна используется в одном из счетов.");
        wxMessageBox(why, _(L"Невозможно удалить..."), wxOK | wxCENTRE);
        return;
    }
    // No is the default button, so a hasty Enter keeps the currency.
    wxMessageDialog ask(this,
                        wxString::Format(_(L"Вы действительно хотите удалить валюту '%s'?"), money->NAME),
                        _(L"Удаление валюты"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    if (ask.ShowModal() != wxID_YES)
        return;
    if (!DeleteMoney(money))
        wxMessageBox(_(L"Не удалось удалить запись"), _(L"Ошибка"), wxOK | wxICON_ERROR | wxCENTRE);
    // Runs after a failed deletion too, so the list again shows what the database holds.
    RefreshData();
}

wxString CPageMoney::BuildPrintHtml() const
{
    wxString html = "<table width='100%' border='0'><tr><th>" + EscapeHtml(_(L"Наименование")) + "</th><th>" +
                    EscapeHtml(_(L"Код")) + "</th><th>" + EscapeHtml(_(L"Формат")) + "</th><th>" +
                    EscapeHtml(_(L"Курс")) + "</th></tr>";
    // Walks the list's rows and not the table, so the print has the order seen on the screen.
    for (int row = 0; row < GetList()->GetItemCount(); ++row)
    {
        const TMoney* money = FindMoney(static_cast<int>(GetList()->GetItemData(row)));
        if (!money)
            continue;
        // Escaping keeps a name with "<" or "&" from being read as markup.
        html += "<tr><td>" + EscapeHtml(money->NAME) + "</td><td>" + EscapeHtml(money->CODE) +
                "</td><td align='right'>" + EscapeHtml(money->FORMATSTR) + "</td><td align='right'>" +
                EscapeHtml(RateText(*money)) + "</td></tr>";
    }
    return PrintDocument(_(L"Список валют"), html + "</table>");
}
