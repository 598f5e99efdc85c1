// The HTML printing object of the program: the toolkit's easy printing, with a print preview that
// opens at a size showing a whole page and its buttons.
#pragma once

#include <wx/html/htmprint.h>

class wxPrintPreviewBase;

class CHtmlPrinting : public wxHtmlEasyPrinting
{
public:
    // `name` begins the preview window's title; `parent` (may be null: the application's top window
    // is taken) is the window the preview stays over.
    explicit CHtmlPrinting(const wxString& name, wxWindow* parent = nullptr);

protected:
    // The preview frame over the owner's top-level window: most of its size, at least kMinPreview,
    // inside the work area, the page zoomed to fit. The frame owns the preview and both printouts.
    bool DoPreview(wxHtmlPrintout* printout1, wxHtmlPrintout* printout2) override;
};

// A whole printed document: `title` as its centred heading over `body` (HTML, escaped by the caller).
wxString PrintDocument(const wxString& title, const wxString& body);

// Opens the print preview of `html` (a whole document) in `printing`, its body paged by the search of
// gui/htmlpaging.h. True when the preview opened.
bool PreviewPaged(wxHtmlEasyPrinting& printing, const wxString& html);

// The rectangle a preview over `owner` (may be null) opens at.
wxRect PreviewRect(const wxWindow* owner);
// The zoom in percent (10 to 100) at which a whole page of `preview` fits into its canvas.
int FittingZoom(wxPrintPreviewBase* preview);
