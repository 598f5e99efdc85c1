// Times the analysis engine and the chart on a generated household (100,000 operations over 20 years
// by default): every kind over the period "all" with the daily interval (a bucket per day), the engine
// alone and the chart's drawing of its result into a 1200 x 800 buffer.
//
// usage: bench_analysis_gui [operations] [folder]      (needs a display; run it under xvfb-run)
//   folder: where the resources folder is made (a fresh temporary folder by default, removed at the
//   end); the chart of each kind is saved there as analysis-<kind>.png.
#include "analysis/analyze.h"
#include "bench/support/gui/benchmain.h"
#include "bench/support/gui/benchpage.h"
#include "bench/support/household.h"
#include "core/folders.h"
#include "core/options.h"
#include "dbengine/database.h"
#include "library/chart/chart.h"
#include "pages/analyzechart.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace
{
// The median and the best of `runs` runs of `step`, in milliseconds.
std::pair<double, double> Measure(int runs, const std::function<void()>& step)
{
    const BenchFigure figure = TimeRuns(runs, [&step](int) { step(); });
    return {figure.median, figure.best};
}

const char* const kKindNames[] = {"balance", "income/expense", "debts", "income shares", "expense shares"};

int Run(int operations, const std::string& folder, bool keepPictures)
{
    HouseholdShape shape;
    shape.operations = operations;
    Household house;
    if (!OpenGeneratedHousehold(shape, house))
        return 1;

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1300, 900));
    auto* chart = new CChart(frame, wxID_ANY, wxPoint(0, 0), wxSize(1200, 800));
    chart->SetTitleFont(wxFont(16, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    ShowAndWait(frame);
    chart->SetSize(1200, 800);

    const int runs = 9;
    const int flags =
        ANALYZE_WITH_DEBTS | ANALYZE_HIGHLIGHT_PROFIT | ANALYZE_SHOW_AVERAGE | ANALYZE_SHOW_TREND;
    std::printf("%d operations, %s .. %s, period all, daily, chart %d x %d\n", GetOperationCount(),
                house.first.FormatISODate().utf8_str().data(), house.last.FormatISODate().utf8_str().data(),
                chart->GetClientSize().x, chart->GetClientSize().y);
    for (int kind = ANALYZE_BALANCE; kind <= ANALYZE_EXPENSE; ++kind)
    {
        size_t items = 0;
        const auto engine =
            Measure(runs,
                    [&] {
                        items = Analyze(kind, house.last, ANALYZE_PERIOD_ALL, ANALYZE_INTERVAL_DAY, flags, 0)
                                    .Items.size();
                    });
        Analyze(chart, kind, house.last, ANALYZE_PERIOD_ALL, ANALYZE_INTERVAL_DAY, flags, -1, 0);
        const auto draw = Measure(runs, [&] { chart->Redraw(); });
        std::printf("%-16s engine %8.2f ms (best %8.2f)   draw %8.2f ms (best %8.2f)   %6zu items\n",
                    kKindNames[kind], engine.first, engine.second, draw.first, draw.second, items);
        if (keepPictures)
            chart->SaveToFile(wxString::Format("%s/analysis-%d.png", folder.c_str(), kind));
    }
    const wxDateTime from = house.first - wxDateSpan::Day(), to = house.last + wxDateSpan::Day();
    size_t buckets = 0;
    const auto make = Measure(runs, [&] { buckets = MakeBuckets(from, to, ANALYZE_INTERVAL_DAY).size(); });
    std::printf("  of which: the daily buckets %8.2f ms (best %8.2f)   %6zu buckets\n", make.first,
                make.second, buckets);
    CloseBenchFrame(frame);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmark(argc, argv,
                           [](int operations, const std::string& folder, bool kept)
                           { return Run(operations, folder, kept); });
}
