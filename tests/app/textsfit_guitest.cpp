// At the main window's default size, in each of the five languages, no heading, header button or
// placeholder is cut, and widening to fit stores nothing the user did not set.
#include "tests/app/app_fixture.h"
#include "tests/app/window_tour.h"

#include "core/moneyutils.h"
#include "dialogs/billdialog.h"
#include "gui/columnwidths.h"
#include "pages/debtpage.h"
#include "pages/page.h"
#include "pages/page_jurnal.h"
#include "pages/panel_jurnal.h"
#include "pages/panel_status.h"
#include "pages/treepage.h"
#include "tests/support/facade_records.h"
#include "tests/support/window_manager.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dataview.h>
#include <wx/evtloop.h>
#include <wx/listctrl.h>
#include <wx/splitter.h>
#include <wx/srchctrl.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include <functional>

namespace
{
// Room the header leaves beside a heading's text.
const int kHeadingPadding = 10;

void ForEachChild(wxWindow* window, const std::function<void(wxWindow*)>& visit)
{
    for (wxWindow* child : window->GetChildren())
    {
        visit(child);
        ForEachChild(child, visit);
    }
}

class TextsFit : public AppTest, public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteQuietConfig(GetParam());
        ASSERT_TRUE(Start());
        ASSERT_EQ(wxGetApp().GetLocaleName(), GetParam());
        tour::Settle(300);
    }
    CPageJurnal* Jurnal() const
    {
        return static_cast<CPageJurnal*>(Frame()->GetPage(appFrame::PAGE_JOURNAL));
    }
    // The program started anew with the main window at `width` x `height` and every layout default.
    void StartAt(int width, int height)
    {
        Stop();
        COptions::ResetToDefaults();
        COptions::Create();
        WriteConfig(
            wxString::Format("[Application]\nLanguage=%s\nLastUpdate=2024-03-09\nWidth=%d\nHeight=%d\n",
                             GetParam(), width, height)
                .utf8_str());
        ASSERT_TRUE(Start());
        tour::Settle(300);
    }
    // A client who owes us and whom we owe, and an expense of the journal: a row in every list.
    static void AddRows()
    {
        int account = 0;
        for (int i = 0; i < GetAccountCount() && account == 0; ++i)
            account = GetAccount(i)->UID > 0 ? GetAccount(i)->UID : 0;
        ASSERT_GT(account, 0);
        const int client = AddTestBill(false, L"Client", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE, 0)->UID;
        const wxDateTime day = Now().GetDateOnly();
        AddTestOperation(OPER_LEND, day, account, client, 123456, 123456, wxString());
        AddTestOperation(OPER_BORROW, day, client, account, 654321, 654321, wxString());
        AddTestOperation(-1, day, account, client, 9876, 9876, wxString());
    }
    // The page at `index` shown as a click on its tab shows it.
    CPage* ShowPage(int index)
    {
        Frame()->GetNotebook()->SetSelection(index);
        tour::Settle(300);
        return Frame()->GetPage(index);
    }
};

wxString Heading(wxListCtrl* list, int column)
{
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(column, item);
    return item.GetText();
}

// A click on the middle of the row's first cell.
void ClickRow(wxListCtrl* list, long row)
{
    wxRect cell;
    ASSERT_TRUE(list->GetSubItemRect(row, 0, cell));
    wxUIActionSimulator mouse;
    mouse.MouseMove(list->ClientToScreen(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2)));
    mouse.MouseClick();
    tour::Settle(300);
}

// Each column of the list's first row, read back, ends inside the width the list shows.
void ExpectColumnsInside(wxListCtrl* list, const wxString& what)
{
    ASSERT_GT(list->GetItemCount(), 0) << what;
    for (int column = 0; column < list->GetColumnCount(); ++column)
    {
        wxRect cell;
        ASSERT_TRUE(list->GetSubItemRect(0, column, cell)) << what;
        EXPECT_LE(cell.GetRight() + 1, list->GetClientSize().x)
            << what << ": " << Heading(list, column) << " from " << cell.x << ", " << cell.width << " wide";
    }
}
} // namespace

TEST_P(TextsFit, BalanceHeadersShowTheirWholeLabels)
{
    CPanelStatus* status = Jurnal()->GetStatus();
    ASSERT_TRUE(Jurnal()->GetSplitter()->IsSplit());
    for (int i = 0; i < 3; ++i)
    {
        wxButton* header = status->GetHeader(i);
        EXPECT_LE(header->GetBestSize().GetWidth(), header->GetSize().GetWidth()) << header->GetLabel();
    }
    // The stored width stays the default until the user moves the sash.
    Jurnal()->SaveLayout();
    EXPECT_EQ(wxString::Format("%d", COptions::GetInt(OPT_PAGE_JURNAL_STATUS_WIDTH)),
              COptions::GetDefault(OPT_PAGE_JURNAL_STATUS_WIDTH));
}

TEST_P(TextsFit, ColumnHeadingsFitAndDefaultWidthsStayStored)
{
    // Every page built and laid out, as when each has been shown.
    for (int page = 0; page < appFrame::PAGE_COUNT; ++page)
        Frame()->GetPage(page);
    for (int i = 0; i < 20; ++i)
        wxYield();
    int lists = 0;
    for (int page = 0; page < appFrame::PAGE_COUNT; ++page)
    {
        ForEachChild(Frame()->GetPage(page),
                     [&lists](wxWindow* window)
                     {
                         if (auto* list = dynamic_cast<wxListCtrl*>(window))
                         {
                             ++lists;
                             if (!list->InReportView() || list->HasFlag(wxLC_NO_HEADER))
                                 return;
                             for (int i = 0; i < list->GetColumnCount(); ++i)
                             {
                                 wxListItem item;
                                 item.SetMask(wxLIST_MASK_TEXT);
                                 list->GetColumn(i, item);
                                 EXPECT_LE(list->GetTextExtent(item.GetText()).GetWidth() + kHeadingPadding,
                                           list->GetColumnWidth(i))
                                     << item.GetText();
                             }
                         }
                         else if (auto* view = dynamic_cast<wxDataViewCtrl*>(window))
                         {
                             ++lists;
                             for (unsigned int i = 0; i < view->GetColumnCount(); ++i)
                             {
                                 const wxDataViewColumn* column = view->GetColumn(i);
                                 if (column->GetTitle().empty())
                                     continue;
                                 EXPECT_LE(view->GetTextExtent(column->GetTitle()).GetWidth() +
                                               kHeadingPadding,
                                           column->GetWidth())
                                     << column->GetTitle();
                             }
                         }
                     });
        Frame()->GetPage(page)->SaveLayout();
    }
    EXPECT_GE(lists, appFrame::PAGE_COUNT - 2); // the reports and analysis pages have no list
    for (int option : {OPT_PAGE_JURNAL_COLUMN_NUM, OPT_PAGE_BUDGET_COLUMN_PLAN, OPT_PAGE_DEBT_COLUMN_DEBET})
        EXPECT_EQ(wxString::Format("%d", COptions::GetInt(option)), COptions::GetDefault(option)) << option;
}

// At the default size (600 x 400) under a window manager.
TEST_P(TextsFit, SidePanelControlsDoNotOverlapUnderWindowManager)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    CPanelStatus* status = Jurnal()->GetStatus();
    std::vector<wxWindow*> shown;
    for (wxWindow* child : status->GetChildren())
        if (child->IsShown())
            shown.push_back(child);
    ASSERT_GE(shown.size(), 4u);
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->GetScreenRect().Intersects(shown[j]->GetScreenRect()))
                << shown[i]->GetLabel() << " / " << shown[j]->GetLabel();
    // Each list shows its first row whole: the button below covers none of it.
    for (int i = 0; i < 3; ++i)
    {
        wxListCtrl* list = status->GetList(i);
        wxRect row;
        if (!list->IsShown() || list->GetItemCount() == 0 || !list->GetItemRect(0, row))
            continue;
        EXPECT_LE(row.GetBottom() + 1, list->GetClientSize().y) << i;
    }
}

// The debts page's columns at their default widths show a large amount and every kind name whole.
TEST_P(TextsFit, DebtColumnsShowTheirValues)
{
    CPage* page = Frame()->GetPage(appFrame::PAGE_DEBTS);
    tour::Settle(300);
    std::vector<wxListCtrl*> lists;
    ForEachChild(page,
                 [&lists](wxWindow* window)
                 {
                     if (auto* list = dynamic_cast<wxListCtrl*>(window))
                         lists.push_back(list);
                 });
    ASSERT_EQ(lists.size(), 2u);
    const wxString amount = FormatMoney(-999999999, wxString());
    for (int column : {1, 2})
        EXPECT_LE(lists[0]->GetTextExtent(amount).x + kHeadingPadding, lists[0]->GetColumnWidth(column));
    EXPECT_LE(lists[1]->GetTextExtent(amount).x + kHeadingPadding, lists[1]->GetColumnWidth(3));
    for (const wchar_t* kind :
         {L"Выдача кредита", L"Возврат кредита", L"Получение кредита", L"Погашение кредита"})
        EXPECT_LE(lists[1]->GetTextExtent(wxGetTranslation(kind)).x + kHeadingPadding,
                  lists[1]->GetColumnWidth(2))
            << wxGetTranslation(kind);
}

// At the default size the journal shows each row's amount (whole, or through the scroll bar where the
// source column cannot give way further), and no header button of the side
// panel covers a balance row.
TEST_P(TextsFit, JournalShowsAmountsAndWholeBalanceRowsUnderWindowManager)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    AddRows();
    Jurnal()->RefreshData();
    tour::Settle(300);
    wxListCtrl* list = Jurnal()->GetJurnal()->GetList();
    ASSERT_GT(list->GetItemCount(), 0);
    wxRect amount;
    ASSERT_TRUE(list->GetSubItemRect(0, 3, amount));
    if (amount.GetRight() + 1 > list->GetClientSize().x)
    {
        // Only where the source column has given way down to its heading may the amount lie beyond
        // the edge; the horizontal scroll bar then shows, inside the window.
        EXPECT_EQ(list->GetColumnWidth(2), HeadingWidth(list, Heading(list, 2)))
            << "the amount from " << amount.x << ", " << amount.width << " wide";
        EXPECT_GT(list->GetScrollRange(wxHORIZONTAL), list->GetScrollThumb(wxHORIZONTAL));
        EXPECT_TRUE(Frame()->GetScreenRect().Contains(list->GetScreenRect()));
    }

    CPanelStatus* status = Jurnal()->GetStatus();
    for (int i = 0; i < 3; ++i)
    {
        wxListCtrl* rows = status->GetList(i);
        ASSERT_TRUE(rows->IsShown());
        ASSERT_GT(rows->GetItemCount(), 0) << i;
        for (long row = 0; row < rows->GetItemCount(); ++row)
        {
            wxRect rect;
            ASSERT_TRUE(rows->GetItemRect(row, rect));
            EXPECT_LE(rect.GetBottom() + 1, rows->GetClientSize().y) << "list " << i << " row " << row;
            const wxRect onScreen(rows->ClientToScreen(rect.GetTopLeft()), rect.GetSize());
            for (int b = 0; b < 3; ++b)
                EXPECT_FALSE(status->GetHeader(b)->GetScreenRect().Intersects(onScreen))
                    << status->GetHeader(b)->GetLabel() << " over list " << i << " row " << row;
        }
    }
}

// The debts page at the default layout shows every column of both lists, at the default window size
// and at 1100 x 500.
TEST_P(TextsFit, DebtListsShowEveryColumnUnderWindowManager)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    const struct
    {
        int width, height;
        bool operationsFit; // the operations' default widths fit their pane
    } sizes[] = {{600, 400, false}, {1100, 500, true}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(wxString::Format("%d x %d", size.width, size.height).ToStdString());
        StartAt(size.width, size.height);
        if (&size == &sizes[0])
            AddRows(); // kept in the database for the next start
        auto* page = static_cast<CPageDebt*>(ShowPage(appFrame::PAGE_DEBTS));
        ASSERT_EQ(page->GetClients()->GetItemCount(), 1);
        ClickRow(page->GetClients(), 0);
        ASSERT_EQ(page->GetOperations()->GetItemCount(), 2);
        ExpectColumnsInside(page->GetClients(), "clients");
        if (size.operationsFit)
            ExpectColumnsInside(page->GetOperations(), "operations");
        // The pane was widened for the columns, not moved by the user: the default stays stored.
        page->SaveLayout();
        EXPECT_EQ(wxString::Format("%d", COptions::GetInt(OPT_PAGE_DEBT_PANEL_WIDTH)),
                  COptions::GetDefault(OPT_PAGE_DEBT_PANEL_WIDTH));
    }
}

// The accounts page's amount is the opening one, and the article editor's debt flag says debt; the
// current balance keeps its own word.
TEST_P(TextsFit, OpeningAmountAndDebtFlagSayWhatTheyAre)
{
    const struct
    {
        const char* language;
        const wchar_t* opening;
        const wchar_t* balance;
        const wchar_t* debtFlag;
    } kWords[] = {
        {"ru_RU", L"Остаток", L"Остаток", L"Кредит"},
        {"de_DE", L"Anfangsbestand", L"Bestand", L"Schulden"},
        {"fr_FR", L"Solde initial", L"Solde", L"Dette"},
        {"en_GB", L"Opening balance", L"Balance", L"Debt"},
        {"es_ES", L"Saldo inicial", L"Saldo", L"Deuda"},
    };
    for (const auto& words : kWords)
    {
        if (words.language != std::string(GetParam()))
            continue;
        auto* accounts = static_cast<CTreePage*>(ShowPage(appFrame::PAGE_ACCOUNTS));
        EXPECT_EQ(accounts->GetView()->GetColumn(3)->GetTitle(), words.opening);
        EXPECT_EQ(wxGetTranslation(L"Остаток"), words.balance); // the current-state report's column
        CBillDialog dialog(Frame());
        EXPECT_EQ(static_cast<wxCheckBox*>(dialog.FindWindow("creditFlag"))->GetLabelText(), words.debtFlag);
    }
}

TEST_P(TextsFit, RemarkSearchShowsItsWholePlaceholder)
{
    wxSearchCtrl* search = Jurnal()->GetSearch();
    const int text = search->GetTextExtent(search->GetDescriptiveText()).GetWidth();
    // Beside the text: the search and cancel icons, 16 pixels each.
    EXPECT_LE(text + 2 * 16, search->GetSize().GetWidth()) << search->GetDescriptiveText();
}

INSTANTIATE_TEST_SUITE_P(FiveLanguages, TextsFit,
                         testing::Values("ru_RU", "de_DE", "fr_FR", "en_GB", "es_ES"),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param); });
