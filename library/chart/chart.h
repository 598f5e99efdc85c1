// CChart: the chart window of the analysis page, a panel that shows one chart made from a list of
// labelled values (CChartItem): bars of one series above a floor, bars of two series up and down from
// a zero line (with or without their difference), or a pie with a legend (charttypes.h).
//
// The chart never draws straight to the screen: Redraw draws into a back buffer of the client size and
// painting copies it. The same Draw serves the buffer and the printer. Five parts share the drawing,
// each taking its piece of a free area: title, legend, pie, axis, bars. The setters store only; the
// next Redraw (SetType redraws at once) shows them. The chart owns its parts, items and buffer.
#pragma once

#include "library/chart/chartaxis.h"
#include "library/chart/chartbar.h"
#include "library/chart/chartdia.h"
#include "library/chart/chartitem.h"
#include "library/chart/chartlegend.h"
#include "library/chart/charttitle.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/stream.h>

class wxPrintout;

class CChart : public wxPanel
{
public:
    CChart(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~CChart() override;

    void SetTitle(const wxString& text) { m_Title.SetText(text); }
    void SetTitleFont(const wxFont& font) { m_Title.SetFont(font); }
    void ClearItems() { m_Items.clear(); }
    void AddItem(const CChartItem& item) { m_Items.push_back(item); }
    // Stores the type and redraws at once.
    void SetType(int type);
    void SetShowPercent(bool show) { m_ShowPercent = show; }
    void SetShowAverage(bool show) { m_ShowAverage = show; }
    void SetShowTrend(bool show) { m_ShowTrend = show; }

    int GetType() const { return m_Type; }
    const CChartItemArray& GetItems() const { return m_Items; }
    wxString GetTitle() const { return m_Title.GetText(); }
    bool GetShowPercent() const { return m_ShowPercent; }
    bool GetShowAverage() const { return m_ShowAverage; }
    bool GetShowTrend() const { return m_ShowTrend; }
    // The back buffer; not valid while the window has no area.
    const wxBitmap& GetBuffer() const { return m_Buffer; }

    // Rebuilds the back buffer at the client size and repaints. A window without area gets no buffer.
    void Redraw();
    // Draws the whole chart on `dc`, filling the size it reports: white, then the title; with items the
    // legend and pie (CHART_PIE) or the axis and bars (any other type). A pie sorts the items.
    void Draw(wxDC& dc);
    // Prints through the toolkit's printer with its print dialog.
    void Print();
    // Writes the back buffer to `name` as PNG, JPEG or BMP by the name's extension (any format the
    // application registered). Unknown extensions and a missing buffer are refused; the picture is
    // checked, then replaces the file as every saved file does (chartfile.h). False when nothing was
    // written; no message is shown.
    bool SaveToFile(const wxString& name);

    // Seams for tests: how Print runs a printout (the default shows the print dialog and prints), and
    // how a picture is encoded (the default is wxImage::SaveFile into the stream). Null restores the
    // default.
    using PrintRunner = bool (*)(wxWindow* parent, wxPrintout* printout);
    static void SetPrintRunnerForTesting(PrintRunner runner);
    using ImageWriter = bool (*)(const wxImage& image, wxOutputStream& out, wxBitmapType type);
    static void SetImageWriterForTesting(ImageWriter writer);

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    CChartTitle m_Title;
    CChartLegend m_Legend;
    CChartDia m_Dia;
    CChartBar m_Bar;
    CChartAxis m_Axis;
    int m_Type = CHART_ONE_SERIES;
    bool m_ShowPercent = false;
    bool m_ShowAverage = false;
    bool m_ShowTrend = false;
    wxBitmap m_Buffer;
    CChartItemArray m_Items;

    wxDECLARE_EVENT_TABLE();
};
