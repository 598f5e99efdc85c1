/*
 * Turns a window's font size into a pixel factor: 15 points give 1.5, 8 give 1.0.
 */
#include "gui/fontscale.h"

#include <wx/font.h>
#include <wx/window.h>

namespace
{
const double kDesignedFontPoints = 10;
} // namespace

double FontScale(const wxWindow* window)
{
    const double points = window->GetFont().GetFractionalPointSize();
    return points > kDesignedFontPoints ? points / kDesignedFontPoints : 1.0;
}
