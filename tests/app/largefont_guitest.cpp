// At the default window size the main window holds what the system font needs: CTest runs this
// program once more under openbox with a 14-point system font (app.large_font, a gtk-3.0/settings.ini
// of its own), where a fixed 100-pixel date column, a 600-pixel tab strip and the debts page's
// default pane cut their texts.
#include "tests/app/app_fixture.h"
#include "tests/app/window_tour.h"

#include "app/tabstrip.h"
#include "datamodels/treemodel.h"
#include "pages/debtpage.h"
#include "pages/page_jurnal.h"
#include "pages/panel_jurnal.h"
#include "pages/treepage.h"
#include "tests/support/facade_records.h"
#include "tests/support/tree_name_width.h"
#include "tests/support/window_manager.h"

#include <wx/dataview.h>
#include <wx/evtloop.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/stopwatch.h>

// GTK's own view of a tab (the library comes with the toolkit).
extern "C" void* gtk_notebook_get_nth_page(void* notebook, int page);
extern "C" void* gtk_notebook_get_tab_label(void* notebook, void* child);
extern "C" int gtk_widget_get_child_visible(void* widget);
extern "C" int gtk_widget_get_mapped(void* widget);

namespace
{
// Each column of the list's first row ends inside the width the list shows.
void ExpectColumnsInside(wxListCtrl* list, const char* what)
{
    ASSERT_GT(list->GetItemCount(), 0) << what;
    for (int column = 0; column < list->GetColumnCount(); ++column)
    {
        wxRect cell;
        ASSERT_TRUE(list->GetSubItemRect(0, column, cell)) << what;
        EXPECT_LE(cell.GetRight() + 1, list->GetClientSize().x)
            << what << " column " << column << " from " << cell.x << ", " << cell.width << " wide";
    }
}

class LargeFont : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteQuietConfig();
    }
};

// Skips the test that calls it unless it runs under the 14-point font of app.large_font.
#define SKIP_UNLESS_LARGE_FONT()                                                                             \
    do                                                                                                       \
    {                                                                                                        \
        SKIP_UNLESS_WINDOW_MANAGER();                                                                        \
        wxString points;                                                                                     \
        if (!wxGetEnv("BELLWIG_FONT_POINTS", &points))                                                       \
            GTEST_SKIP() << "needs the 14-point font of app.large_font";                                     \
        EXPECT_EQ(wxString::Format("%d", wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize()),  \
                  points);                                                                                   \
    } while (0)
} // namespace

TEST_F(LargeFont, DefaultWindowHoldsDatesTabsAndDebtColumnsUnderWindowManager)
{
    SKIP_UNLESS_LARGE_FONT();
    ASSERT_TRUE(Start());
    const int client = AddTestBill(false, L"Client", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE, 0)->UID;
    const wxDateTime day = Now().GetDateOnly();
    AddTestOperation(OPER_LEND, day, FirstAccount(), client, 123456, 123456, wxString());
    AddTestOperation(OPER_BORROW, day, client, FirstAccount(), 654321, 654321, wxString());
    AddTestOperation(OPER_EXPENSE, day, FirstAccount(), client, 9876, 9876, wxString());
    tour::Settle(300);

    // The journal's dates whole.
    auto* jurnal = static_cast<CPageJurnal*>(Frame()->GetPage(appFrame::PAGE_JOURNAL));
    jurnal->RefreshData();
    tour::Settle(300);
    CPanelJurnal* panel = jurnal->GetJurnal();
    ASSERT_GT(panel->GetRowCount(), 0);
    const wxString date = panel->GetCellText(0, 1);
    EXPECT_LE(panel->GetList()->GetTextExtent(date).x + 8, panel->GetList()->GetColumnWidth(1)) << date;

    // Every tab on the strip: GTK unmaps the tabs a scrolled strip leaves out.
    wxNotebook* notebook = Frame()->GetNotebook();
    for (int page = 0; page < appFrame::PAGE_COUNT; ++page)
    {
        void* tab = gtk_notebook_get_tab_label(notebook->GetHandle(),
                                               gtk_notebook_get_nth_page(notebook->GetHandle(), page));
        ASSERT_NE(tab, nullptr);
        EXPECT_TRUE(gtk_widget_get_child_visible(tab) && gtk_widget_get_mapped(tab))
            << notebook->GetPageText(page) << " beyond the tab strip of " << notebook->GetSize().x
            << " px, needing " << TabStripWidth(notebook);
    }

    // The debts page's client columns inside their pane.
    notebook->SetSelection(appFrame::PAGE_DEBTS);
    tour::Settle(300);
    auto* debts = static_cast<CPageDebt*>(Frame()->GetPage(appFrame::PAGE_DEBTS));
    ASSERT_EQ(debts->GetClients()->GetItemCount(), 1);
    ExpectColumnsInside(debts->GetClients(), "clients");

    // Fitted, not set by the user: the defaults stay stored.
    Frame()->SaveLayout();
    for (int option : {OPT_APPLICATION_WIDTH, OPT_APPLICATION_HEIGHT, OPT_PAGE_JURNAL_COLUMN_DATE,
                       OPT_PAGE_DEBT_PANEL_WIDTH})
        EXPECT_EQ(wxString::Format("%d", COptions::GetInt(option)), COptions::GetDefault(option)) << option;
}

// The names the first start gives the household, whole in the first column of the accounts' and the
// articles' trees: their default widths were made for the standard font.
TEST_F(LargeFont, TheFirstStartsNamesShowWholeInTheTreesUnderWindowManager)
{
    SKIP_UNLESS_LARGE_FONT();
    ASSERT_TRUE(Start());
    for (int index : {appFrame::PAGE_ACCOUNTS, appFrame::PAGE_BILLS})
    {
        Frame()->GetNotebook()->SetSelection(index);
        tour::Settle(300);
        auto* page = dynamic_cast<CTreePage*>(Frame()->GetPage(index));
        ASSERT_NE(page, nullptr);
        const wxDataViewCtrl* view = page->GetView();
        wxDataViewItemArray top, rows;
        page->GetModel()->GetChildren(wxDataViewItem(), top);
        ASSERT_EQ(top.size(), 1u);
        page->GetModel()->GetChildren(top[0], rows);
        ASSERT_FALSE(rows.empty());
        rows.push_back(top[0]);
        for (const wxDataViewItem& row : rows)
        {
            const wxString name = page->GetModel()->GetName(row);
            const wxRect cell = view->GetItemRect(row, view->GetColumn(0));
            ASSERT_FALSE(cell.IsEmpty()) << name;
            EXPECT_LE(IconAndNameWidth(view, name), cell.width) << name;
        }
    }
}
