#include "gui/htmlprinting.h"

#include "core/htmltext.h"
#include "gui/htmlpaging.h"
#include "gui/screenfit.h"

#include <wx/app.h>
#include <wx/print.h>
#include <wx/prntbase.h>

#include <algorithm>

namespace
{
// The least a preview needs for its buttons and a page a user can read.
const wxSize kMinPreview(700, 600);
// Room around the page inside the canvas.
const int kPageMargin = 40;

wxWindow* PreviewOwner(wxWindow* parent)
{
    wxWindow* owner = parent ? wxGetTopLevelParent(parent) : wxTheApp->GetTopWindow();
    return owner && owner->IsShown() ? owner : nullptr;
}
} // namespace

CHtmlPrinting::CHtmlPrinting(const wxString& name, wxWindow* parent) : wxHtmlEasyPrinting(name, parent) {}

wxString PrintDocument(const wxString& title, const wxString& body)
{
    return "<html><head></head><body><h2 align='center'>" + EscapeHtml(title) + "</h2>" + body +
           "</body></html>";
}

bool PreviewPaged(wxHtmlEasyPrinting& printing, const wxString& html)
{
    return printing.PreviewText(WrapForPaging(html), wxEmptyString);
}

wxRect PreviewRect(const wxWindow* owner)
{
    const wxRect around = owner ? owner->GetRect() : wxRect(wxPoint(0, 0), kMinPreview);
    const wxRect area = WorkAreaAt(around);
    wxSize size(std::max(around.width * 9 / 10, kMinPreview.x),
                std::max(around.height * 9 / 10, kMinPreview.y));
    wxRect rect(wxPoint(around.x + (around.width - size.x) / 2, around.y + (around.height - size.y) / 2),
                size);
    if (!owner)
        rect.SetPosition(wxPoint(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2));
    return FitToWorkArea(rect);
}

int FittingZoom(wxPrintPreviewBase* preview)
{
    wxPrintout* printout = preview->GetPrintout();
    wxWindow* canvas = preview->GetCanvas();
    if (!printout || !canvas)
        return 100;
    int widthMM = 0, heightMM = 0, ppiX = 0, ppiY = 0;
    printout->GetPageSizeMM(&widthMM, &heightMM);
    printout->GetPPIScreen(&ppiX, &ppiY);
    if (widthMM <= 0 || heightMM <= 0 || ppiX <= 0 || ppiY <= 0)
        return 100;
    const wxSize room = canvas->GetClientSize() - wxSize(2 * kPageMargin, 2 * kPageMargin);
    const double across = room.x * 25.4 * 100 / (widthMM * ppiX);
    const double down = room.y * 25.4 * 100 / (heightMM * ppiY);
    return std::max(10, std::min(100, static_cast<int>(std::min(across, down))));
}

bool CHtmlPrinting::DoPreview(wxHtmlPrintout* printout1, wxHtmlPrintout* printout2)
{
    wxPrintDialogData data(*GetPrintData());
    auto* preview = new wxPrintPreview(printout1, printout2, &data);
    if (!preview->IsOk())
    {
        delete preview;
        return false;
    }
    wxWindow* owner = PreviewOwner(GetParentWindow());
    const wxRect rect = PreviewRect(owner);
    auto* frame = new wxPreviewFrame(preview, owner, GetName() + wxGetTranslation(wxString(" Preview")),
                                     rect.GetPosition(), rect.GetSize());
    frame->Initialize();
    // The toolkit keeps its modal preview out of the task bar; a window manager that gives no focus to
    // such a new window (openbox) leaves the keys, Escape among them, with the disabled main window.
    frame->SetWindowStyle(frame->GetWindowStyle() & ~wxFRAME_NO_TASKBAR);
    // The window manager may give a new frame no more than its minimum size: that is the whole size.
    frame->SetMinSize(wxSize(std::min(rect.width, kMinPreview.x), std::min(rect.height, kMinPreview.y)));
    frame->SetSize(rect);
    frame->Layout();
    preview->SetZoom(FittingZoom(preview));
    // A window manager places a new frame itself when it maps it: the place is given again once the
    // frame is on the screen. The toolkit skips a move to the place it believes the frame holds, so
    // the frame steps aside first; its size is given again with it.
    frame->Bind(wxEVT_SHOW,
                [frame, rect](wxShowEvent& event)
                {
                    event.Skip();
                    if (!event.IsShown())
                        return;
                    frame->SetSize(wxRect(rect.GetPosition() + wxPoint(1, 1), rect.GetSize()));
                    frame->SetSize(rect);
                });
    frame->Show(true);
    return true;
}
