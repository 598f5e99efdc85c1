// Times the scheduled events on a generated household (100,000 operations by default) with 1,000 events,
// half of them postponed once (so 1,500 records, none due): the start-up due check's walk over the table
// and the refill of the events page "Планирование".
//
// usage: bench_events_gui [operations] [folder]      (needs a display; run it under xvfb-run)
//   folder: where the resources folder is made (a fresh temporary folder by default, removed at the end).
#include "bench/support/gui/benchmain.h"
#include "bench/support/household.h"
#include "core/clock.h"
#include "core/folders.h"
#include "core/options.h"
#include "dbengine/database.h"
#include "dbengine/eventschedule.h"
#include "pages/eventpage.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
const int kEvents = 1000;

// Median and best of `runs` runs of `step`, in milliseconds.
void Report(const char* what, int runs, const std::function<void()>& step, long rows)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
    {
        wxYield();
        const auto start = std::chrono::steady_clock::now();
        step();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%-52s %9.3f ms  (best %8.3f)  %7ld rows\n", what, times[times.size() / 2], times.front(),
                rows);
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

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1200, 800));
    frame->CreateStatusBar();
    auto* page = new CPageEvent(frame, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(page, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    for (int i = 0; i < 100 && !frame->IsShownOnScreen(); ++i)
        wxYield();
    page->LoadLayout();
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

    frame->Destroy();
    wxYield();
    CloseDatabase();
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmark(
        argc, argv, [](int operations, const std::string& folder, bool kept) { return Run(operations); });
}
