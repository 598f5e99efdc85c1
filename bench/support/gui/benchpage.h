// A GUI benchmark's page under measure: the frame that holds it on screen, and the timing of its steps.
#pragma once

#include <wx/frame.h>
#include <wx/sizer.h>

#include <functional>

// Shows `frame` and waits until it is on screen (at most 100 rounds of the event loop).
void ShowAndWait(wxFrame* frame);

// A 1200 x 800 frame with a status bar at the screen's top left, filled by a new `Page`, on screen, with the
// page's stored layout loaded. The frame owns the page; CloseBenchFrame(page) ends both.
template <class Page> Page* ShowPageInFrame()
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1200, 800));
    frame->CreateStatusBar();
    auto* page = new Page(frame, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(page, 1, wxEXPAND);
    frame->SetSizer(sizer);
    ShowAndWait(frame);
    page->LoadLayout();
    return page;
}

// Destroys the frame that holds `window`, lets the toolkit finish with it and closes the database.
void CloseBenchFrame(wxWindow* window);

// The median and the best of a step's runs, in milliseconds.
struct BenchFigure
{
    double median = 0;
    double best = 0;
};

// Runs `step` `runs` times (runs > 0), each handed its number and timed alone; the pending events are
// handled before each run, outside its time.
BenchFigure TimeRuns(int runs, const std::function<void(int run)>& step);
