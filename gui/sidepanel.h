// The side panels of the pages (the journal's balances, the parameters of the reports and the analysis):
// a page too low for its panel (the window at its default size, a large font) scrolls the panel up and
// down, so that no control is ever out of reach below its edge.
#pragma once

#include <wx/scrolwin.h>

// Lets `panel` scroll up and down over what its sizer holds, and never sideways.
void ScrollVertically(wxScrolledWindow* panel);

// A borderless panel with keyboard traversal that scrolls as ScrollVertically makes it, and scrolls each
// control that takes the focus into view. The parent owns it.
wxScrolledWindow* MakeSidePanel(wxWindow* parent, const wxString& name);

// After rows of a side panel's sizer were shown or hidden: fits the panel's scrolled height to them and
// lays them out.
void RefitSidePanel(wxSizer* sizer);
