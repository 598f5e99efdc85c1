/*
 * Prints by passing the printout's context to the chart; without a context or a chart nothing is
 * drawn.
 */
#include "library/chart/chartprintout.h"

#include "library/chart/chart.h"

CChartPrintout::CChartPrintout(CChart* chart, const wxString& title) : wxPrintout(title), m_Chart(chart) {}

bool CChartPrintout::OnPrintPage(int)
{
    wxDC* dc = GetDC();
    if (dc && m_Chart)
        m_Chart->Draw(*dc);
    return true;
}
