// Times the three reports on a generated household (100,000 operations over 20 years by default) for the
// period "all" with every level open, and the reports page's refresh up to the painted HTML window.
//
// usage: bench_reports_gui [operations] [folder]      (needs a display; run it under xvfb-run)
//   folder: where the resources folder is made (a fresh temporary folder by default, removed at the end).
#include "bench/support/gui/benchmain.h"
#include "bench/support/gui/benchpage.h"
#include "bench/support/household.h"
#include "core/folders.h"
#include "core/options.h"
#include "dbengine/database.h"
#include "pages/reportpage.h"
#include "reports/buildreport.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace
{
// Runs `step` `runs` times and prints the median and the best time, and the length `step` returns.
void Measure(const char* what, int runs, const std::function<size_t()>& step)
{
    size_t length = 0;
    const BenchFigure figure = TimeRuns(runs, [&](int) { length = step(); });
    std::printf("%-52s %9.2f ms  (best %8.2f)", what, figure.median, figure.best);
    if (length > 0)
        std::printf("  %8zu characters", length);
    std::printf("\n");
}

void Choose(CPageReport* page, const char* name, int selection)
{
    auto* choice = static_cast<wxChoice*>(page->FindWindow(name));
    choice->SetSelection(selection);
}

int Run(int operations)
{
    HouseholdShape shape;
    shape.operations = operations;
    Household house;
    if (!OpenGeneratedHousehold(shape, house))
        return 1;

    const int runs = 15;
    const struct
    {
        int type;
        const char* what;
    } reports[] = {{REPORT_CURRENT_STATE, "current state, all levels"},
                   {REPORT_ACCOUNT_TURNOVER, "account turnover, period all, all levels"},
                   {REPORT_BILL_TURNOVER, "article turnover, period all, all levels"}};
    for (const auto& report : reports)
        Measure(report.what, runs,
                [&] { return BuildReport(report.type, house.last, REPORT_PERIOD_ALL, 4, -1).length(); });

    auto* page = ShowPageInFrame<CPageReport>();
    Choose(page, "period", REPORT_PERIOD_ALL);
    Choose(page, "expand", 4);
    auto* html = static_cast<wxHtmlWindow*>(page->FindWindow("html"));
    for (const auto& report : reports)
    {
        Choose(page, "type", report.type);
        const std::string what = std::string("page refresh, ") + report.what;
        Measure(what.c_str(), runs,
                [&]
                {
                    page->RefreshView();
                    html->Update();
                    return size_t(0);
                });
    }

    CloseBenchFrame(page);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmark(argc, argv, Run);
}
