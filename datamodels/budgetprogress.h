// CBudgetProgressRender: draws an execution cell of the budget page from its text (see
// FormatIncomeExec): a bar over as much of the cell as the plan is fulfilled (at most all of it), green
// when the text is favourable and red when it starts with "-", with the percentage, without that "-",
// written over it in a dark colour, on a selected row too. An empty text leaves the cell blank.
// Nothing is drawn outside the cell.
#pragma once

#include <wx/dataview.h>

struct TExecCell;

class CBudgetProgressRender : public wxDataViewCustomRenderer
{
public:
    // Variant type "string", inert cells, centred.
    CBudgetProgressRender();
    ~CBudgetProgressRender() override;

    bool SetValue(const wxVariant& value) override;
    // Leaves `value` as it is: the cell is never edited.
    bool GetValue(wxVariant& value) const override;
    bool Render(wxRect cell, wxDC* dc, int state) override;
    // No preferred width, 30 pixels high.
    wxSize GetSize() const override;

    const wxString& GetText() const { return m_text; }

    // The background and the bar of `cell` (already shrunk to the drawing area) on `dc`; nothing for an
    // empty cell or an empty rectangle.
    static void DrawBar(wxDC& dc, const wxRect& rect, const TExecCell& cell);
    // The percentage centred over the bar in `dc`'s font, in a dark colour on every row, selected or
    // not (the cell's background is its own); nothing for an empty cell or an empty rectangle.
    static void DrawLabel(wxDC& dc, const wxRect& rect, const TExecCell& cell);

private:
    wxString m_text;
};
