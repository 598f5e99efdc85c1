// Pieces shared by the pages and calculators: tool-row buttons, the splitter of two panes and the printing
// object.
#pragma once

#include <wx/button.h>
#include <wx/html/htmprint.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include <initializer_list>
#include <memory>

// A bitmap button showing the bitmap `name`, or a text button with `caption` when the bitmap is missing.
// Both are named "button". The parent owns it.
wxButton* MakeToolButton(wxWindow* parent, wxWindowID id, const wxString& name, const wxString& caption,
                         long style = 0);

// One button of a page's tool row; a null bitmap stands for the 16-pixel gap between groups.
struct TTool
{
    wxWindowID id;
    const char* bitmap;
    wxString caption;
};

// The tool row of a page: the buttons (each named and tooltipped by its caption) in the first row of a grid
// (4 pixels between the rows, 10 between the columns, each column as wide as its caption), their captions
// centred in the second. The parent owns the controls; the caller adds the returned sizer.
wxSizer* MakeToolRow(wxWindow* parent, std::initializer_list<TTool> tools);

// Switches the tool-row button `id` of `parent` off, its tooltip telling the user why. False when the
// parent has no such button.
bool DisableTool(wxWindow* parent, wxWindowID id, const wxString& reason);
// Enables `control`, or disables it with `reason` as its tooltip; switched on again, it gets back its
// resting tooltip (an icon button's caption) or none.
void EnableWithReason(wxWindow* control, bool enable, const wxString& reason);

// The least width of either pane of a page's or calculator's splitter, in pixels.
constexpr int kMinPaneSize = 100;

// The splitter of a page's or calculator's two panes: a 3-D sash, panes at least kMinPaneSize wide, named
// "splitter". The parent owns it.
wxSplitterWindow* MakePaneSplitter(wxWindow* parent);

// A dialog button with the identifier `id` (wxID_OK, wxID_CANCEL, ...) that shows `label` as it is given.
// GTK shows its own stock text instead when the label matches the toolkit's stock label for the
// identifier (the Russian "Отмена" would read "Отменить"). The parent owns the button.
wxButton* MakeDialogButton(wxWindow* parent, wxWindowID id, const wxString& label,
                           const wxString& name = wxButtonNameStr);

// The OK and Cancel buttons of a dialog, in the platform's order, OK the default button (Return in a
// single-line field presses it). The parent owns the buttons.
wxStdDialogButtonSizer* MakeOkCancelRow(wxWindow* parent);

// The application registers the one printing object it owns; null unregisters it.
using PrintingProvider = wxHtmlEasyPrinting* (*)();
void SetPrintingProvider(PrintingProvider provider);

// The application's printing object; where none is registered (in tests), one that `own` keeps for
// `owner`, made on first use.
wxHtmlEasyPrinting* GetPrintingFor(wxWindow* owner, std::unique_ptr<wxHtmlEasyPrinting>& own);
