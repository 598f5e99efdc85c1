// Times the scheduled events on a generated household (100,000 operations by default) with 1,000 events,
// half of them postponed once (so 1,500 records, none due): the start-up due check's walk over the table
// and the refill of the events page "Планирование".
//
// usage: bench_events_gui [operations] [folder]      (needs a display; run it under xvfb-run)
//   folder: where the resources folder is made (a fresh temporary folder by default, removed at the end).
#include "bench/support/gui/benchmain.h"
#include "bench/support/gui/benchpage.h"
#include "bench/support/household.h"
#include "core/clock.h"
#include "core/folders.h"
#include "core/options.h"
#include "dbengine/database.h"
#include "dbengine/eventschedule.h"
#include "pages/eventpage.h"

#include <wx/app.h>
#include <wx/evtloop.h>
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
const int kEvents = 1000;

// Median and best of `runs` runs of `step`, in milliseconds.
void Report(const char* what, int runs, const std::function<void()>& step, long rows)
{
    const BenchFigure figure = TimeRuns(runs, [&step](int) { step(); });
    std::printf("%-52s %9.3f ms  (best %8.3f)  %7ld rows\n", what, figure.median, figure.best, rows);
}

// Every other event postponed by a month, then every event due well after tomorrow.
bool PrepareEvents()
{
    const int ordinary = GetEventCount();
    for (int i = 0; i < ordinary; i += 2)
    {
        TEvent* event = GetEvent(i);
        if (!event || !event->NEXT.IsValid() || !PostponeEvent(event->UID, 1, TPostponeUnit::Months))
            return false;
    }
    const wxDateTime later = GetNow().GetDateOnly() + wxDateSpan::Days(30);
    for (int i = 0; i < GetEventCount(); ++i)
    {
        TEvent* event = GetEvent(i);
        event->NEXT = later + wxDateSpan::Days(i % 300);
        if (!UpdateEvent(event))
            return false;
    }
    return true;
}

int Run(int operations)
{
    HouseholdShape shape;
    shape.operations = operations;
    shape.events = kEvents;
    Household house;
    if (!OpenGeneratedHousehold(shape, house) || !PrepareEvents())
    {
        std::fprintf(stderr, "generation failed\n");
        return 1;
    }

    const int runs = 15;
    int due = 0;
    Report(
        "due check: walk over every event, none due", runs,
        [&]
        {
            due = 0;
            for (int i = FindDueEvent(0, GetDueLimit()); i >= 0; i = FindDueEvent(i + 1, GetDueLimit()))
                ++due;
        },
        GetEventCount());
    if (due != 0)
        std::fprintf(stderr, "%d events due\n", due);

    auto* page = ShowPageInFrame<CPageEvent>();
    page->RefreshData();
    Report(
        "events page refill (rows, amounts, dates, painted)", runs,
        [&]
        {
            page->RefreshData();
            page->GetList()->Update();
        },
        page->GetList()->GetItemCount());
    Report(
        "  of which: the rows, without the paint", runs, [&] { page->RefreshData(); },
        page->GetList()->GetItemCount());
    Report(
        "  of which: the paint of the visible rows", runs,
        [&]
        {
            page->GetList()->Refresh();
            page->GetList()->Update();
        },
        page->GetList()->GetItemCount());

    CloseBenchFrame(page);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmark(argc, argv, Run);
}
