/*
 * Keeps the chart as a ready bitmap, so that painting is a plain copy. Redraw runs Draw into that
 * bitmap after a change of size or type; Draw passes one free area, topLeft to bottomRight, from
 * part to part, which makes the order of the calls the layout. SaveToFile encodes the bitmap as it
 * stands, so values set since the last Redraw are not in the saved picture.
 */
#include "library/chart/chart.h"

#include "library/chart/chartfile.h"
#include "library/chart/chartprintout.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/print.h>

namespace
{
bool RunPrinter(wxWindow* parent, wxPrintout* printout)
{
    wxPrinter printer;
    return printer.Print(parent, printout, true);
}

bool SaveImage(const wxImage& image, wxOutputStream& out, wxBitmapType type)
{
    return image.SaveFile(out, type);
}

// Shared by all charts: replacing either one changes printing or saving for every CChart.
CChart::PrintRunner g_printRunner = RunPrinter;
CChart::ImageWriter g_imageWriter = SaveImage;
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CChart, wxPanel)
    EVT_PAINT(CChart::OnPaint)
    EVT_SIZE(CChart::OnSize)
wxEND_EVENT_TABLE()
// clang-format on

CChart::CChart(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style, "panel")
{
}

CChart::~CChart() = default;

void CChart::SetType(int type)
{
    m_Type = type;
    Redraw();
}

void CChart::Redraw()
{
    const wxSize size = GetClientSize();
    // A bitmap needs at least one pixel each way, so the buffer is left invalid here; OnPaint and
    // SaveToFile check it with IsOk.
    if (size.x < 1 || size.y < 1)
        m_Buffer = wxBitmap();
    else
    {
        m_Buffer = wxBitmap(size.x, size.y, wxBITMAP_SCREEN_DEPTH);
        wxMemoryDC dc(m_Buffer);
        Draw(dc);
        // Releases the bitmap from the memory DC before it is used elsewhere.
        dc.SelectObject(wxNullBitmap);
    }
    Refresh(true);
}

void CChart::Draw(wxDC& dc)
{
    const wxSize size = dc.GetSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetTextForeground(*wxBLACK);
    // Both corners are inclusive: a size of 400 by 300 gives (0, 0) to (399, 299).
    wxPoint topLeft(0, 0), bottomRight(size.x - 1, size.y - 1);
    m_Title.Draw(dc, topLeft, bottomRight);
    if (m_Items.empty())
        return;
    if (m_Type == CHART_PIE)
    {
        m_Legend.Draw(dc, topLeft, bottomRight, m_Items, m_ShowPercent);
        m_Dia.Draw(dc, topLeft, bottomRight, m_Items);
        return;
    }
    m_Axis.Draw(dc, topLeft, bottomRight, m_Items, m_Type);
    m_Bar.Draw(dc, topLeft, bottomRight, m_Items, m_Type, m_ShowAverage, m_ShowTrend);
}

void CChart::Print()
{
    CChartPrintout printout(this);
    // The printout lives on the stack, so a runner has to be done with it when it returns.
    g_printRunner(this, &printout);
}

bool CChart::SaveToFile(const wxString& name)
{
    if (!m_Buffer.IsOk())
        return false;
    const wxBitmapType type = ChartImageType(name);
    if (type == wxBITMAP_TYPE_INVALID)
        return false;
    return WriteChartImage(m_Buffer.ConvertToImage(), name, type, g_imageWriter);
}

void CChart::SetPrintRunnerForTesting(PrintRunner runner)
{
    g_printRunner = runner ? runner : RunPrinter;
}

void CChart::SetImageWriterForTesting(ImageWriter writer)
{
    g_imageWriter = writer ? writer : SaveImage;
}

void CChart::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (m_Buffer.IsOk())
        dc.DrawBitmap(m_Buffer, 0, 0, false);
}

void CChart::OnSize(wxSizeEvent&)
{
    Redraw();
}
