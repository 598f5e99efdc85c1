// At the main window's default size, in each of the five languages, no heading, header button or
// placeholder is cut, and widening to fit stores nothing the user did not set.
#include "tests/app/app_fixture.h"

#include "core/moneyutils.h"
#include "pages/page.h"
#include "pages/page_jurnal.h"
#include "pages/panel_status.h"
#include "tests/support/window_manager.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/evtloop.h>
#include <wx/listctrl.h>
#include <wx/splitter.h>
#include <wx/srchctrl.h>
#include <wx/stopwatch.h>

#include <functional>

namespace
{
// Room the header leaves beside a heading's text.
const int kHeadingPadding = 10;

void Settle(int ms = 300)
{
    wxStopWatch watch;
    while (watch.Time() < ms)
    {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_ALL);
        wxMilliSleep(20);
    }
}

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
        Settle();
    }
    CPageJurnal* Jurnal() const
    {
        return static_cast<CPageJurnal*>(Frame()->GetPage(appFrame::PAGE_JOURNAL));
    }
};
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
    Settle();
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
