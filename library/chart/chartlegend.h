// CChartLegend: the legend of a pie, a framed column at the right edge of the free area with one row
// per item: a swatch in the item's colour and a caption with its amount (or share) and label.
#pragma once

#include "library/chart/chartitem.h"

#include <wx/dc.h>
#include <wx/font.h>

class CChartLegend
{
public:
    CChartLegend();
    virtual ~CChartLegend() = default;

    void SetFont(const wxFont& font) { m_Font = font; }
    wxFont GetFont() const { return m_Font; }

    // Draws the rows in list order; with `showPercent` each caption starts with the item's share of the
    // total ("12.5% "). The frame's width comes from the amount captions either way. Moves the free
    // area's right edge to 8 pixels left of the frame.
    bool Draw(wxDC& dc, wxPoint& topLeft, wxPoint& bottomRight, const CChartItemArray& items,
              bool showPercent);

    // The caption of an item: its amount in the base currency's pattern, a blank and its label; or,
    // with a share, the share with one decimal, "% " and the label (a total that is not positive gives
    // a share of 0).
    static wxString AmountCaption(const CChartItem& item);
    static wxString ShareCaption(const CChartItem& item, double total);

private:
    wxFont m_Font;
};
