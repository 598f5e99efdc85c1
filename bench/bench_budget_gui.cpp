// Times the budget page on a generated household (100,000 operations over 20 years, plans for 50
// articles in every year by default): a change of period and a change of year, each up to the repainted
// tree, and storing one edited plan; and the journal sum they rest on.
//
// usage: bench_budget_gui [operations] [folder]      (needs a display; run it under xvfb-run)
//   folder: where the resources folder is made (a fresh temporary folder by default, removed at the end).
//   BELLWIG_BENCH_HOLD=seconds keeps the page open afterwards (2024, first quarter, groups open), for a
//   screenshot.
#include "bench/support/gui/benchmain.h"
#include "bench/support/gui/benchpage.h"
#include "bench/support/household.h"
#include "core/folders.h"
#include "core/options.h"
#include "datamodels/budget/budgetcalc.h"
#include "datamodels/budgetmodel.h"
#include "dbengine/database.h"
#include "pages/budgetpage.h"
#include "reports/billturnover.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/spinctrl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace
{
// Runs `step` `runs` times (each run numbered) and prints the median and the best time.
void Report(const char* what, int runs, const std::function<void(int)>& step)
{
    const BenchFigure figure = TimeRuns(runs, step);
    std::printf("%-50s %9.2f ms  (best %8.2f)\n", what, figure.median, figure.best);
    std::fflush(stdout);
}

void ExpandAll(wxDataViewCtrl* view, CBudgetModel* model, const wxDataViewItem& item)
{
    view->Expand(item);
    wxDataViewItemArray children;
    model->GetChildren(item, children);
    for (const wxDataViewItem& child : children)
    {
        if (model->IsContainer(child))
            ExpandAll(view, model, child);
    }
}

int Run(int operations)
{
    HouseholdShape shape;
    shape.operations = operations;
    Household house;
    if (!OpenGeneratedHousehold(shape, house))
        return 1;

    auto* page = ShowPageInFrame<CBudgetPage>();
    page->RefreshData();

    wxDataViewCtrl* view = page->GetView();
    CBudgetModel* model = page->GetModel();
    const int lastYear = shape.firstYear + shape.years - 1;
    auto chooseYear = [&](int year)
    {
        page->GetYearSpin()->SetValue(year);
        wxSpinEvent event(wxEVT_SPINCTRL, page->GetYearSpin()->GetId());
        event.SetPosition(year);
        page->GetYearSpin()->GetEventHandler()->ProcessEvent(event);
    };
    auto choosePeriod = [&](int period)
    {
        page->GetPeriodChoice()->SetSelection(period);
        wxCommandEvent event(wxEVT_CHOICE, page->GetPeriodChoice()->GetId());
        event.SetInt(period);
        page->GetPeriodChoice()->GetEventHandler()->ProcessEvent(event);
    };
    chooseYear(lastYear);
    ExpandAll(view, model, model->GetRoot());
    const wxDataViewItem planned = model->FindItem(house.expenses.front());
    const int runs = 15;

    Report("change of period (recompute, status line, repaint)", runs,
           [&](int i)
           {
               choosePeriod((i * 7) % BUDGET_PERIOD_COUNT);
               view->Update();
           });
    Report("  of which: the model's recalculation", runs,
           [&](int i) { model->SetPeriod((i * 7) % BUDGET_PERIOD_COUNT); });
    view->Collapse(model->GetRoot());
    view->Expand(model->GetRoot());
    Report("change of period, groups closed", runs,
           [&](int i)
           {
               choosePeriod((i * 7) % BUDGET_PERIOD_COUNT);
               view->Update();
           });
    ExpandAll(view, model, model->GetRoot());
    Report("change of year (rebuild, recompute, repaint)", runs,
           [&](int i)
           {
               chooseYear(lastYear - i % 3);
               view->Update();
           });
    chooseYear(lastYear);
    choosePeriod(3);
    Report("store one edited plan (spread, save, its row)", runs,
           [&](int i) { model->SetExpensePlan(planned, i % 2 ? "1234.56" : "2345.67"); });
    Report("edit as the page does it (store, recompute, repaint)", runs,
           [&](int i)
           {
               model->SetExpensePlan(planned, i % 2 ? "1234.56" : "2345.67");
               page->RefreshView();
               view->Update();
           });
    Report("  of which: SumBillTurnover over the journal", runs,
           [&](int) { SumBillTurnover(GetPeriodStart(lastYear, 3), GetPeriodLastMoment(lastYear, 3)); });
    Report("page refresh (rebuild, recompute, repaint)", runs,
           [&](int)
           {
               page->RefreshData();
               view->Update();
           });

    if (const char* hold = std::getenv("BELLWIG_BENCH_HOLD"))
    {
        chooseYear(lastYear);
        choosePeriod(3);
        ExpandAll(view, model, model->GetRoot());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(hold));
        while (std::chrono::steady_clock::now() < until)
        {
            wxYield();
            wxMilliSleep(20);
        }
    }
    CloseBenchFrame(page);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmark(argc, argv, Run);
}
