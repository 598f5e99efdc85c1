// CChartTitle: the chart's title, one or more centred lines at the top of the free area.
#pragma once

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/string.h>

class CChartTitle
{
public:
    CChartTitle();
    virtual ~CChartTitle() = default;

    // A line feed starts a new line; a final line feed adds no empty line.
    void SetText(const wxString& text) { m_Text = text; }
    wxString GetText() const { return m_Text; }
    void SetFont(const wxFont& font) { m_Font = font; }
    wxFont GetFont() const { return m_Font; }

    // Draws the lines centred in the inner area, from 8 pixels below the top, a line wider than the
    // area broken at spaces; moves the free area's top to 8 pixels below the last line.
    bool Draw(wxDC& dc, wxPoint& topLeft, wxPoint& bottomRight);

private:
    wxString m_Text;
    wxFont m_Font;
};
