/*
 * Pumps pending events with wxYield while a frame is shown, timed and closed, because no main loop
 * runs around these calls.
 */
#include "bench/support/gui/benchpage.h"

#include "dbengine/database.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <vector>

void ShowAndWait(wxFrame* frame)
{
    frame->Show();
    for (int i = 0; i < 100 && !frame->IsShownOnScreen(); ++i)
        wxYield();
}

void CloseBenchFrame(wxWindow* window)
{
    wxGetTopLevelParent(window)->Destroy();
    wxYield();
    CloseDatabase();
}

BenchFigure TimeRuns(int runs, const std::function<void(int run)>& step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
    {
        wxYield();
        const auto start = std::chrono::steady_clock::now();
        step(i);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // After sorting, index size() / 2 is the median: times[7] for 15 runs, the upper middle value
    // for an even count.
    return {times[times.size() / 2], times.front()};
}
