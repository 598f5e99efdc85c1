// CPrefsPage: the base of the settings dialog's pages. The dialog drives a page only through three
// operations:
//   - LoadPage: the stored settings into the page's controls; every page calls it as the last step
//     of its constructor, so a page is loaded as soon as it exists;
//   - ValidatePage: whether the page may be left or accepted; a page that refuses has already put the
//     focus on the offending control and shown any message of its own;
//   - SavePage: the controls back into the stored settings; false when something could not be
//     stored, after the page has said so (the dialog then stays open on that page);
//   - UndoSave: puts back what the last successful SavePage stored, when a later step of the
//     dialog's OK failed, so that its changes are kept all or none.
// The base versions do nothing (and return true).
#pragma once

#include <wx/panel.h>

class CPrefsPage : public wxPanel
{
public:
    // A panel with the default position and size, style wxTAB_TRAVERSAL | wxNO_BORDER.
    CPrefsPage(wxWindow* parent, wxWindowID id);

    virtual bool LoadPage();
    virtual bool ValidatePage();
    virtual bool SavePage();
    virtual void UndoSave();
};
