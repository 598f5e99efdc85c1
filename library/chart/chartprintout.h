// CChartPrintout: one page that is the chart drawn at the page's size and resolution.
#pragma once

#include <wx/print.h>

class CChart;

class CChartPrintout : public wxPrintout
{
public:
    // `chart` is not owned and must outlive the printout.
    explicit CChartPrintout(CChart* chart, const wxString& title = wxString());
    ~CChartPrintout() override = default;

    // CChart::Draw on the printout's context; true.
    bool OnPrintPage(int page) override;

private:
    CChart* m_Chart;
};
