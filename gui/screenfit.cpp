#include "gui/screenfit.h"

#include <wx/display.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

namespace
{
unsigned DisplayAt(const wxRect& rect)
{
    int index = wxDisplay::GetFromPoint(rect.GetTopLeft());
    if (index == wxNOT_FOUND)
        index = wxDisplay::GetFromPoint(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    return index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index);
}

// The toolkit counts the window manager's frame edges in its own pixels, each rounded down: at a scale
// s every edge may stand out by up to s - 1 device pixels more, two edges per direction.
int RoundingSlack(double scale)
{
    const int s = std::max(1, int(std::lround(scale)));
    return (2 * (s - 1) + s - 1) / s;
}
} // namespace

wxRect WorkAreaAt(const wxRect& rect)
{
    const wxDisplay display(DisplayAt(rect));
    wxRect area = display.GetClientArea();
    const int slack = RoundingSlack(display.GetScaleFactor());
    area.width -= slack;
    area.height -= slack;
    return area;
}

wxRect FitToWorkArea(const wxRect& rect)
{
    const wxRect area = WorkAreaAt(rect);
    wxRect fitted(rect.GetPosition(),
                  wxSize(std::min(rect.width, area.width), std::min(rect.height, area.height)));
    fitted.x = std::max(area.x, std::min(fitted.x, area.GetRight() + 1 - fitted.width));
    fitted.y = std::max(area.y, std::min(fitted.y, area.GetBottom() + 1 - fitted.height));
    return fitted;
}

void KeepInWorkArea(wxWindow* window)
{
    const wxRect rect = window->GetRect();
    const wxRect fitted = FitToWorkArea(rect);
    if (fitted != rect)
        window->SetSize(fitted);
}
