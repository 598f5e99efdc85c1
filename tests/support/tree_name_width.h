// What a name needs in a tree's names cell, the indentation left out (the cell GetItemRect gives starts
// after it): the icon, the gap after it and the name in the view's font.
#pragma once

#include <wx/window.h>

inline int IconAndNameWidth(const wxWindow* view, const wxString& name)
{
    return 16 + 4 + view->GetTextExtent(name).x;
}
