#include "datamodels/budgetprogress.h"

#include "datamodels/budget/budgetcalc.h"

#include <wx/dc.h>

#include <algorithm>

namespace
{
// Background top and bottom, upper bar part top and bottom, lower bar part top and bottom.
struct TBarColours
{
    wxColour c1, c2, c3, c4, c5, c6;
};

const TBarColours& ColoursOf(bool unfavourable)
{
    static const TBarColours green{{234, 255, 234}, {243, 255, 234}, {208, 255, 208},
                                   {157, 255, 157}, {161, 255, 161}, {187, 255, 187}};
    static const TBarColours red{{255, 234, 234}, {255, 243, 234}, {255, 208, 208},
                                 {255, 157, 157}, {255, 161, 161}, {255, 187, 187}};
    return unfavourable ? red : green;
}

// The cell keeps its own pale background on a selected row too, so its text stays dark: the
// selection's text colour (white, say) would not show on it.
const wxColour kTextColour(0, 0, 0);

void Fill(wxDC& dc, const wxRect& rect, const wxColour& top, const wxColour& bottom)
{
    if (rect.width > 0 && rect.height > 0)
        dc.GradientFillLinear(rect, top, bottom, wxDOWN);
}
} // namespace

CBudgetProgressRender::CBudgetProgressRender()
    : wxDataViewCustomRenderer("string", wxDATAVIEW_CELL_INERT, wxALIGN_CENTRE)
{
}

CBudgetProgressRender::~CBudgetProgressRender() = default;

bool CBudgetProgressRender::SetValue(const wxVariant& value)
{
    m_text = value.GetString();
    return true;
}

bool CBudgetProgressRender::GetValue(wxVariant&) const
{
    return true;
}

wxSize CBudgetProgressRender::GetSize() const
{
    return wxSize(-1, 30);
}

void CBudgetProgressRender::DrawBar(wxDC& dc, const wxRect& rect, const TExecCell& cell)
{
    if (cell.empty || rect.width <= 0 || rect.height <= 0)
        return;
    const TBarColours& colours = ColoursOf(cell.unfavourable);
    Fill(dc, rect, colours.c1, colours.c2);
    const int barWidth = static_cast<int>(rect.width * cell.percent / 100);
    const int upper = rect.height / 2;
    Fill(dc, wxRect(rect.x, rect.y, barWidth, upper), colours.c3, colours.c4);
    Fill(dc, wxRect(rect.x, rect.y + upper, barWidth, rect.height - upper), colours.c5, colours.c6);
}

void CBudgetProgressRender::DrawLabel(wxDC& dc, const wxRect& rect, const TExecCell& cell)
{
    if (cell.empty || rect.width <= 0 || rect.height <= 0)
        return;
    wxDCTextColourChanger colour(dc, kTextColour);
    const wxSize extent = dc.GetTextExtent(cell.shown);
    // A text wider than the cell starts at its left edge and is cut at its right one.
    const int x = rect.x + std::max(0, (rect.width - extent.x) / 2);
    dc.DrawText(cell.shown, x, rect.y + (rect.height - extent.y) / 2);
}

bool CBudgetProgressRender::Render(wxRect cell, wxDC* dc, int)
{
    const TExecCell exec = ParseExecText(m_text);
    if (exec.empty || !dc)
        return true;
    cell.Inflate(-1, -1);
    if (cell.width <= 0 || cell.height <= 0)
        return true;
    wxDCClipper clip(*dc, cell);
    DrawBar(*dc, cell, exec);
    DrawLabel(*dc, cell, exec);
    return true;
}
