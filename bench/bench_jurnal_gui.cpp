// Times the journal page on a generated household (100,000 operations over 20 years by default): the
// refill of the journal list with the period "all" and with one month, each including the filter,
// the totals line, the sort and the balance side panel, and the pieces of it on their own; then the
// page breaks of the print preview of one year's journal, beside the toolkit's own search of them.
//
// usage: bench_jurnal_gui [operations] [folder]      (needs a display; run it under xvfb-run)
//   folder: where the resources folder is made (a fresh temporary folder by default, removed at the end).
#include "bench/support/gui/benchmain.h"
#include "bench/support/gui/benchpage.h"
#include "bench/support/household.h"
#include "core/folders.h"
#include "core/options.h"
#include "dbengine/database.h"
#include "gui/htmlpaging.h"
#include "pages/page_jurnal.h"
#include "pages/panel_jurnal.h"
#include "pages/panel_status.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/html/htmprint.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace
{
// Times `step` (each run ends when the list has painted its visible rows) and prints the figure with the
// number of rows `rows` gives afterwards.
void Report(const char* what, int runs, const std::function<void()>& step, const std::function<long()>& rows)
{
    const BenchFigure figure = TimeRuns(runs, [&step](int) { step(); });
    std::printf("%-52s %9.2f ms  (best %8.2f)  %7ld rows\n", what, figure.median, figure.best, rows());
}

// The page breaks of `html` on pages of 700 by 1000 pixels, as a print preview searches them: their
// number, and the milliseconds of the search alone (the layout before it not counted).
int PageBreaks(const wxString& html, double* ms)
{
    wxBitmap bitmap(700, 1000);
    wxMemoryDC dc(bitmap);
    wxHtmlDCRenderer renderer;
    renderer.SetDC(&dc);
    renderer.SetSize(700, 1000);
    renderer.SetHtmlText(html);
    int pages = 0;
    *ms = TimeRuns(1,
                   [&](int)
                   {
                       for (int pos = 0; pos != wxNOT_FOUND; pos = renderer.FindNextPageBreak(pos))
                           ++pages;
                   })
              .median;
    return pages;
}

void ReportPageBreaks(const wxString& html)
{
    double paged = 0, toolkit = 0;
    const int pages = PageBreaks(WrapForPaging(html), &paged);
    PageBreaks(html, &toolkit);
    std::printf("%-52s %9.2f ms  (the toolkit's search %.0f ms)  %5d pages\n",
                "print preview page breaks, one year", paged, toolkit, pages);
}

int Run(int operations)
{
    HouseholdShape shape;
    shape.operations = operations;
    Household house;
    if (!OpenGeneratedHousehold(shape, house))
        return 1;

    auto* page = ShowPageInFrame<CPageJurnal>();
    page->RefreshData();

    CPanelJurnal* jurnal = page->GetJurnal();
    wxListCtrl* list = jurnal->GetList();
    const int runs = 9;
    auto refill = [&]
    {
        jurnal->RefreshList();
        list->Update();
    };

    auto shown = [&] { return jurnal->GetRowCount(); };

    jurnal->Period = 0;
    Report("refill, period all (filter, rows, totals, balances)", runs, refill, shown);
    jurnal->Date = house.last;
    jurnal->Period = 2;
    Report("refill, one month", runs, refill, shown);

    jurnal->Period = 0;
    jurnal->Text = "zzz-no-such-text";
    Report("refill, period all, remark search matching nothing", runs, refill, shown);
    jurnal->Text.clear();

    Report(
        "  of which: the filter over the journal", runs,
        [&] { SetJournalFilter(jurnal->Date, 0, 0, 0, wxString()); },
        [] { return long(GetOperationCount()); });
    Report(
        "  of which: RecalcBalances over the journal", runs, [] { RecalcBalances(wxInvalidDateTime); },
        [] { return long(GetOperationCount()); });
    Report(
        "  of which: the balance side panel", runs, [&] { page->GetStatus()->UpdateBalances(); },
        [&] { return long(page->GetStatus()->GetList(0)->GetItemCount()); });
    Report(
        "page refresh (trees, controls, refill), period all", runs,
        [&]
        {
            page->RefreshData();
            list->Update();
        },
        shown);

    jurnal->Period = 1;
    page->RefreshData();
    ReportPageBreaks(page->BuildPrintHtml());

    CloseBenchFrame(page);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmark(argc, argv, Run);
}
