// CPage: the base of every page of the main window's notebook.
//
// The main window talks to its pages only through the operations below, in this protocol:
//   - LoadLayout once, right after construction, when the view settings have been loaded (a page
//     constructor sees only the defaults of the settings table);
//   - RefreshData whenever the page becomes the visible tab, after the settings dialog closed with OK
//     (visible page only) and for the journal page at the end of start-up;
//   - ReleaseData before the main window closes or replaces the database (restore, clearing): the
//     page must drop every record pointer and every model built over records, and show nothing of
//     the old data; RefreshData builds it again;
//   - SaveLayout once, from the main window's destructor, while every control still exists.
// The File menu's print command sends a wxEVT_BUTTON event with wxID_PRINT to the visible page's
// print button of that identifier; the page's own handler for it prints.
// The base versions do nothing (the layout operations return true).
#pragma once

#include <wx/panel.h>

class CPage : public wxPanel
{
public:
    // A panel with the default position and size, style wxTAB_TRAVERSAL | wxNO_BORDER, name "panel".
    CPage(wxWindow* parent, wxWindowID id);

    // Reloads everything the page shows from the database.
    virtual void RefreshData();
    // Rebuilds what follows from the page's own controls, without reloading data.
    virtual void RefreshView();
    // Column widths, splitter positions and remembered choices from the settings table.
    virtual bool LoadLayout();
    // The same values back into the settings table (memory only).
    virtual bool SaveLayout();
    // Drops every record pointer the page holds (see above).
    virtual void ReleaseData();
};
