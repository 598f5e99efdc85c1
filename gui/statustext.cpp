/*
 * Writes messages into field 0 of a status bar and makes those that come from a dialog temporary.
 * For a page ShowStatusText simply overwrites the field; for a dialog it goes through
 * ShowDialogMessage, which pushes the text over the old one and remembers the dialog and the bar.
 * An event filter then waits for an input change in that dialog, or for its end, and pops the
 * text. One dialog message stands at a time, which keeps pushes and pops paired.
 */
#include "gui/statustext.h"

#include <wx/app.h>
#include <wx/clrpicker.h>
#include <wx/dateevt.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/statusbr.h>
#include <wx/weakref.h>

namespace
{
wxStatusBar* StatusBarOf(wxWindow* window)
{
    wxFrame* frame = dynamic_cast<wxFrame*>(window);
    return frame ? frame->GetStatusBar() : nullptr;
}

wxStatusBar* StatusBarFor(wxWindow* window)
{
    wxWindow* outermost = window;
    // wxGetTopLevelParent would stop at a dialog; following GetParent to the end passes through it
    // to the frame that owns it.
    while (outermost && outermost->GetParent())
        outermost = outermost->GetParent();
    wxStatusBar* bar = StatusBarOf(outermost);
    if (!bar && wxTheApp)
        bar = StatusBarOf(wxTheApp->GetTopWindow());
    return bar && bar->GetFieldsCount() > 0 ? bar : nullptr;
}

// The one dialog message standing, pushed over the field's former text.
wxDialog* g_dialog = nullptr;
// Weak, because the bar may be destroyed while a message stands; it then reads as null and the pop
// is skipped.
wxWeakRef<wxStatusBar> g_bar;

void TakeDialogMessageDown()
{
    if (g_bar)
        g_bar->PopStatusText(0);
    g_dialog = nullptr;
    g_bar = nullptr;
}

// Sees every event of the program while it lives; takes the dialog message down on a change inside
// its dialog and when the dialog closes.
class CDialogMessageWatch : public wxEventFilter
{
public:
    int FilterEvent(wxEvent& event) override
    {
        if (!g_dialog)
            return Event_Skip;
        const wxEventType type = event.GetEventType();
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (!window)
            return Event_Skip;
        // A dialog may be hidden and live on, so its hide event ends the message as its
        // destruction does.
        const bool closed =
            window == g_dialog &&
            (type == wxEVT_DESTROY || (type == wxEVT_SHOW && !static_cast<wxShowEvent&>(event).IsShown()));
        if (closed || (IsInputChange(type) && wxGetTopLevelParent(window) == g_dialog))
            TakeDialogMessageDown();
        // Event_Skip lets the event go on to its normal handlers: the filter only observes.
        return Event_Skip;
    }
};

void ShowDialogMessage(wxDialog* dialog, wxStatusBar* bar, const wxString& text)
{
    static bool watching = false;
    if (!watching)
    {
        // Installed once and kept for the program's life, as the toolkit keeps its own filters.
        wxEvtHandler::AddFilter(new CDialogMessageWatch);
        watching = true;
    }
    // A further message of the same dialog replaces the text without a push; two pushes against
    // one pop would leave the first message in the field.
    if (g_dialog == dialog && g_bar == bar)
    {
        bar->SetStatusText(text, 0);
        return;
    }
    // The older message is popped before the new push, so that the text saved under the new one is
    // the field's own and not another dialog's message.
    if (g_dialog)
        TakeDialogMessageDown();
    bar->PushStatusText(text, 0);
    g_dialog = dialog;
    g_bar = bar;
}
} // namespace

void ShowStatusText(wxWindow* window, const wxString& text)
{
    wxStatusBar* bar = StatusBarFor(window);
    if (!bar)
        return;
    if (auto* dialog = dynamic_cast<wxDialog*>(window ? wxGetTopLevelParent(window) : nullptr))
        ShowDialogMessage(dialog, bar, text);
    else
        bar->SetStatusText(text, 0);
}

bool IsInputChange(wxEventType type)
{
    static const wxEventType kChanges[] = {wxEVT_TEXT,         wxEVT_CHOICE,
                                           wxEVT_COMBOBOX,     wxEVT_CHECKBOX,
                                           wxEVT_RADIOBUTTON,  wxEVT_SPINCTRL,
                                           wxEVT_DATE_CHANGED, wxEVT_COLOURPICKER_CHANGED,
                                           wxEVT_LISTBOX,      wxEVT_NOTEBOOK_PAGE_CHANGED};
    for (wxEventType change : kChanges)
    {
        if (type == change)
            return true;
    }
    return false;
}

void ShowSelectRowFirst(wxWindow* window)
{
    ShowStatusText(window, _(L"Сначала выберите строку"));
}
